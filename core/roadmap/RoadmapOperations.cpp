/*
 * Creates, edits and deletes roadmaps with their lanes, milestones and initiatives, as labelled
 * updates of the store. Apart from creating and deleting a whole roadmap, the operations go
 * through updateRoadmap, which finds the roadmap in the draft and hands it to a change function.
 * Cards point to initiatives by epicId, so whatever removes initiatives also clears those links
 * within the same update. Operations that add something make its id before the update and return
 * it; those that go through updateRoadmap return an empty text when the update reports false.
 */
#include "core/roadmap/RoadmapOperations.h"

#include "core/operations/OperationSupport.h"
#include "core/util/Dates.h"
#include "core/util/Ids.h"

#include <QSet>

#include <algorithm>

namespace velaro {

namespace {

// Clears the epic of each card linked to one of these initiatives. The presence test must come
// first, as a card without an epic has nothing to dereference.
void unlinkEpics(DocumentDraft& draft, const QSet<QString>& initiativeIds) {
    draft.editWhere<Card>([&](const Card& card) { return card.epicId && initiativeIds.contains(*card.epicId); },
                          [](Card& card) { card.epicId.reset(); });
}

Lane newLane(const QString& name, const QString& color, const Clock& clock) {
    Lane lane;
    lane.id = newId(QStringLiteral("l"), clock);
    lane.name = name;
    lane.color = color;
    return lane;
}

} // namespace

QString createRoadmap(AppStore& store, const FieldChanges& fields) {
    const Clock& clock = store.clock();
    // Made outside the update so that it can be returned afterwards.
    const QString id = newId(QStringLiteral("r"), clock);
    store.update(QStringLiteral("Nuova roadmap"), [&](DocumentDraft& draft) {
        Roadmap roadmap;
        roadmap.id = id;
        roadmap.title = QStringLiteral("Nuova roadmap");
        roadmap.icon = QStringLiteral("🗺️");
        roadmap.lanes = {newLane(QStringLiteral("Flusso principale"), QStringLiteral("periwinkle"), clock),
                         newLane(QStringLiteral("Abilitatori"), QStringLiteral("teal"), clock)};
        roadmap.createdAt = clock.nowMs();
        roadmap.updatedAt = roadmap.createdAt;
        // Applied after the defaults, so the caller's fields replace the title, icon and the like
        // set above.
        assignFields(roadmap, fields, clock);
        draft.add(std::move(roadmap));
    });
    return id;
}

// A roadmap that is not in the draft is left alone and change is not called. The result is that of
// store.update, which the adding operations read as whether their record went in.
bool updateRoadmap(AppStore& store, const QString& roadmapId, const QString& label, const RoadmapChange& change,
                   const UpdateOptions& options) {
    const qint64 now = store.clock().nowMs();
    return store.update(
        label,
        [&](DocumentDraft& draft) {
            if (Roadmap* roadmap = draft.edit<Roadmap>(roadmapId)) {
                editStamped(*roadmap, now, [&](Roadmap& edited) { change(edited, draft); });
            }
        },
        options);
}

void deleteRoadmap(AppStore& store, const QString& roadmapId) {
    // Read before the update because the label needs the title; the update looks the roadmap up
    // again in its own draft.
    const Ptr<Roadmap> existing = findRoadmap(store.data(), roadmapId);
    const QString title = existing ? existing->title : QString();
    const bool deleted = store.update(QStringLiteral("Elimina roadmap “%1”").arg(title), [&](DocumentDraft& draft) {
        const Ptr<Roadmap> roadmap = findRoadmap(draft.current(), roadmapId);
        if (!roadmap) {
            return;
        }
        // The ids are collected before the removal, since they are needed to unlink the cards and
        // the roadmap's items are their only source.
        QSet<QString> initiativeIds;
        for (const Initiative& item : roadmap->items) {
            initiativeIds.insert(item.id);
        }
        draft.remove<Roadmap>(roadmapId);
        unlinkEpics(draft, initiativeIds);
    });
    // An update that returns false leaves the user on the current page without a message.
    if (deleted) {
        store.navigate(Route::home());
        toastWithUndo(store, QStringLiteral("Roadmap eliminata."));
    }
}

void editRoadmapFields(AppStore& store, const QString& roadmapId, const QString& label, const FieldChanges& changes,
                       const UpdateOptions& options) {
    const Clock& clock = store.clock();
    updateRoadmap(
        store, roadmapId, label, [&](Roadmap& roadmap, DocumentDraft&) { assignFields(roadmap, changes, clock); },
        options);
}

QString addLane(AppStore& store, const QString& roadmapId, const QString& name, const QString& color) {
    // Built before the update so that its id is known for the return value.
    const Lane lane = newLane(name, color, store.clock());
    const bool added = updateRoadmap(store, roadmapId, QStringLiteral("Nuovo flusso"),
                                     [&](Roadmap& roadmap, DocumentDraft&) { roadmap.lanes.append(lane); });
    return added ? lane.id : QString();
}

void editLane(AppStore& store, const QString& roadmapId, const QString& laneId, const QString& label,
              const FieldChanges& changes, const UpdateOptions& options) {
    const Clock& clock = store.clock();
    updateRoadmap(
        store, roadmapId, label,
        [&](Roadmap& roadmap, DocumentDraft&) {
            for (Lane& lane : roadmap.lanes) {
                if (lane.id == laneId) {
                    assignFields(lane, changes, clock);
                }
            }
        },
        options);
}

// Moves a lane by step places, negative towards the front. A step that would leave the list does
// nothing: the last lane with step 1 stays where it is.
void moveLane(AppStore& store, const QString& roadmapId, const QString& laneId, int step) {
    updateRoadmap(store, roadmapId, QStringLiteral("Riordina flussi"), [&](Roadmap& roadmap, DocumentDraft&) {
        const auto at = std::find_if(roadmap.lanes.cbegin(), roadmap.lanes.cend(),
                                     [&](const Lane& lane) { return lane.id == laneId; });
        const qsizetype from = at - roadmap.lanes.cbegin();
        const qsizetype to = from + step;
        // The test for a missing lane cannot be dropped in favour of the range test. With three
        // lanes an unknown id gives from = 3, and step -1 would make to = 2, which is in range.
        if (at != roadmap.lanes.cend() && to >= 0 && to < roadmap.lanes.size()) {
            roadmap.lanes.move(from, to);
        }
    });
}

void deleteLane(AppStore& store, const QString& roadmapId, const QString& laneId) {
    updateRoadmap(store, roadmapId, QStringLiteral("Elimina flusso"), [&](Roadmap& roadmap, DocumentDraft& draft) {
        // The removal doubles as the existence check: with no such lane, initiatives and cards
        // stay untouched.
        if (roadmap.lanes.removeIf([&](const Lane& lane) { return lane.id == laneId; }) == 0) {
            return;
        }
        // A lane takes its initiatives with it. Their ids must be gathered before the items are
        // removed below, or no card could be unlinked.
        QSet<QString> initiativeIds;
        for (const Initiative& item : roadmap.items) {
            if (item.laneId == laneId) {
                initiativeIds.insert(item.id);
            }
        }
        roadmap.items.removeIf([&](const Initiative& item) { return item.laneId == laneId; });
        unlinkEpics(draft, initiativeIds);
    });
}

QString addMilestone(AppStore& store, const QString& roadmapId) {
    const Clock& clock = store.clock();
    Milestone milestone;
    milestone.id = newId(QStringLiteral("m"), clock);
    milestone.title = QStringLiteral("Milestone");
    // Starts two weeks from today by the store's clock.
    milestone.date = addDaysIso(todayIso(clock), 14, clock);
    milestone.color = QStringLiteral("rose");
    const bool added = updateRoadmap(store, roadmapId, QStringLiteral("Nuova milestone"),
                                     [&](Roadmap& roadmap, DocumentDraft&) { roadmap.milestones.append(milestone); });
    return added ? milestone.id : QString();
}

void editMilestone(AppStore& store, const QString& roadmapId, const QString& milestoneId, const FieldChanges& changes) {
    const QJsonValue* date = findChange(changes, u"date");
    // A change that blanks the date is dropped whole, along with any other fields it carries, so
    // the milestone keeps its date. A value that is not a string also reads as empty here. A
    // change without a date passes.
    if (date && date->toString().isEmpty()) {
        return;
    }
    const Clock& clock = store.clock();
    updateRoadmap(store, roadmapId, QStringLiteral("Modifica milestone"),
                  [&](Roadmap& roadmap, DocumentDraft&) {
                      for (Milestone& milestone : roadmap.milestones) {
                          if (milestone.id == milestoneId) {
                              assignFields(milestone, changes, clock);
                          }
                      }
                  },
                  {.coalesce = QStringLiteral("ms:") + milestoneId});
}

// Needs no unlinking, since epicId is matched against initiatives and not milestones.
void deleteMilestone(AppStore& store, const QString& roadmapId, const QString& milestoneId) {
    updateRoadmap(store, roadmapId, QStringLiteral("Elimina milestone"), [&](Roadmap& roadmap, DocumentDraft&) {
        roadmap.milestones.removeIf([&](const Milestone& milestone) { return milestone.id == milestoneId; });
    });
}

QString createInitiative(AppStore& store, const QString& roadmapId, const FieldChanges& fields) {
    const Clock& clock = store.clock();
    const QString id = newId(QStringLiteral("i"), clock);
    const bool created =
        updateRoadmap(store, roadmapId, QStringLiteral("Nuova iniziativa"), [&](Roadmap& roadmap, DocumentDraft&) {
            Initiative item;
            item.id = id;
            item.title = QStringLiteral("Nuova iniziativa");
            // The start is looked up ahead of assignFields because the default end depends on it.
            // A missing, empty or non-text start becomes today.
            const QJsonValue* start = findChange(fields, u"start");
            item.start = start ? start->toString() : QString();
            if (item.start.isEmpty()) {
                item.start = todayIso(clock);
            }
            // Adding 27 days makes four weeks with both ends counted: a start on the 1st ends on
            // the 28th.
            item.end = addDaysIso(item.start, 27, clock);
            item.createdAt = clock.nowMs();
            item.updatedAt = item.createdAt;
            // Comes last so that an end among the caller's fields replaces the computed one.
            assignFields(item, fields, clock);
            roadmap.items.append(std::move(item));
        });
    return created ? id : QString();
}

void updateInitiative(AppStore& store, const QString& roadmapId, const QString& initiativeId,
                      const FieldChanges& changes, bool coalesce) {
    const Clock& clock = store.clock();
    UpdateOptions options;
    if (coalesce) {
        // The key holds both the initiative and the names of the changed fields, so edits to
        // different fields get different keys. Without coalesce the options stay at their
        // defaults.
        options.coalesce = QStringLiteral("item:%1:%2").arg(initiativeId, changedFieldNames(changes));
    }
    updateRoadmap(
        store, roadmapId, QStringLiteral("Modifica iniziativa"),
        [&](Roadmap& roadmap, DocumentDraft&) {
            for (Initiative& item : roadmap.items) {
                if (item.id == initiativeId) {
                    // The initiative goes through editStamped here, inside the one updateRoadmap
                    // already applies to the roadmap.
                    editStamped(item, clock.nowMs(), [&](Initiative& edited) { assignFields(edited, changes, clock); });
                    return;
                }
            }
        },
        options);
}

void deleteInitiative(AppStore& store, const QString& roadmapId, const QString& initiativeId) {
    updateRoadmap(store, roadmapId, QStringLiteral("Elimina iniziativa"), [&](Roadmap& roadmap, DocumentDraft& draft) {
        // Cards are unlinked only if this roadmap really held the initiative; an id from elsewhere
        // leaves their links in place.
        if (roadmap.items.removeIf([&](const Initiative& item) { return item.id == initiativeId; }) > 0) {
            unlinkEpics(draft, {initiativeId});
        }
    });
}

} // namespace velaro
