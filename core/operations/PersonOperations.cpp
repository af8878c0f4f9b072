/*
 * Creates, edits and deletes people, each as one store update that also settles the records
 * depending on that person. Creation builds the whole record first and then adds it, while edits
 * and deletion look it up inside the draft and do nothing for an unknown id. At most one person
 * holds the `isMe` mark, so the operations that can set it clear it elsewhere in the same update.
 * Edits of one person share a coalescing key built from the id.
 */
#include "core/operations/PersonOperations.h"

#include "core/domain/Vocabularies.h"
#include "core/operations/OperationSupport.h"
#include "core/util/Ids.h"

namespace velaro {

namespace {

// True only for a boolean true: a missing field, null or false leaves the other people's marks
// alone.
bool marksAsMe(const FieldChanges& changes) {
    const QJsonValue* isMe = findChange(changes, u"isMe");
    return isMe && isMe->isBool() && isMe->toBool();
}

// At most one person is the user.
void clearMeExcept(DocumentDraft& draft, const QString& personId) {
    draft.editWhere<Person>([&](const Person& person) { return person.isMe.value_or(false) && person.id != personId; },
                            [](Person& person) { person.isMe = false; });
}

} // namespace

QString createPerson(AppStore& store, const FieldChanges& fields) {
    const Clock& clock = store.clock();
    Person person;
    person.id = newId(QStringLiteral("u"), clock);
    person.color = randomColor();
    person.createdAt = clock.nowMs();
    // Applied after the defaults, so the fields can replace the random colour or creation time but
    // not the id. It must also precede the update, whose label reads the name.
    assignFields(person, fields, clock);
    store.update(QStringLiteral("Nuova persona “%1”").arg(person.name), [&](DocumentDraft& draft) {
        if (person.isMe.value_or(false)) {
            clearMeExcept(draft, person.id);
        }
        draft.add(person);
    });
    return person.id;
}

void updatePerson(AppStore& store, const QString& personId, const FieldChanges& changes) {
    store.update(QStringLiteral("Modifica persona"),
                 [&](DocumentDraft& draft) {
                     Person* person = draft.edit<Person>(personId);
                     if (!person) {
                         return;
                     }
                     // Reached only once the person is found, so an unknown id cannot strip the
                     // mark from its present holder.
                     if (marksAsMe(changes)) {
                         clearMeExcept(draft, personId);
                     }
                     assignFields(*person, changes, store.clock());
                 },
                 {.coalesce = QStringLiteral("person:") + personId});
}

void deletePerson(AppStore& store, const QString& personId) {
    store.update(QStringLiteral("Elimina persona"), [&](DocumentDraft& draft) {
        if (!draft.remove<Person>(personId)) {
            return;
        }
        // Generic, because cards, workstreams and initiatives each carry an `ownerId`.
        const auto ownedByPerson = [&](const auto& record) { return record.ownerId == personId; };
        const auto clearOwner = [](auto& record) { record.ownerId.reset(); };
        draft.editWhere<Card>(ownedByPerson, clearOwner);
        draft.editWhere<Workstream>(ownedByPerson, clearOwner);
        draft.editWhere<Roadmap>(
            [&](const Roadmap& roadmap) {
                return std::any_of(roadmap.items.cbegin(), roadmap.items.cend(), ownedByPerson);
            },
            [&](Roadmap& roadmap) {
                // Initiatives live inside their roadmap, so the roadmap is the record edited, and
                // its items owned by others must be passed over.
                for (Initiative& initiative : roadmap.items) {
                    if (ownedByPerson(initiative)) {
                        clearOwner(initiative);
                    }
                }
            });
        draft.editWhere<Note>([&](const Note& note) { return note.participants.contains(personId); },
                              [&](Note& note) { note.participants.removeAll(personId); });
    });
}

} // namespace velaro
