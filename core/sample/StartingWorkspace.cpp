#include "core/sample/StartingWorkspace.h"

#include "core/domain/BoardTemplates.h"
#include "core/util/Ids.h"
#include "core/util/Text.h"

namespace velaro {

WorkspaceDocument startingWorkspace(const QString& userName, const Clock& clock) {
    const qint64 now = clock.nowMs();
    QString name = cleanName(userName);
    if (name.isEmpty())
        name = QStringLiteral("Io");

    WorkspaceDocument doc = createEmptyDocument();

    Person me;
    me.id = newId(QStringLiteral("u"), clock);
    me.name = name;
    me.color = QStringLiteral("periwinkle");
    me.isMe = true;
    me.createdAt = now;
    doc.people.append(makeRecord<Person>(me));

    Workstream workstream;
    workstream.id = newId(QStringLiteral("w"), clock);
    workstream.name = QStringLiteral("Il mio workstream");
    workstream.icon = QStringLiteral("🌊");
    workstream.color = QStringLiteral("periwinkle");
    workstream.ownerId = me.id;
    workstream.role = QStringLiteral("owner");
    workstream.status = QStringLiteral("attivo");
    workstream.order = 0;
    workstream.createdAt = now;
    doc.workstreams.append(makeRecord<Workstream>(workstream));

    // The callback copies the workstream's id into the board, so that id must be set before this
    // call.
    doc.boards.append(makeRecord<Board>(boardFromTemplate(
        QStringLiteral("workstream"),
        [&](Board& board) {
            board.title = QStringLiteral("Attività");
            board.icon = QStringLiteral("📋");
            board.workstreamId = workstream.id;
        },
        clock)));

    TodoList list;
    list.id = newId(QStringLiteral("tl"), clock);
    list.name = QStringLiteral("Lavoro");
    list.icon = QStringLiteral("💼");
    list.color = QStringLiteral("periwinkle");
    list.order = 0;
    list.createdAt = now;
    doc.todoLists.append(makeRecord<TodoList>(list));

    doc.settings.userName = name;
    doc.settings.onboarded = true;
    return doc;
}

} // namespace velaro
