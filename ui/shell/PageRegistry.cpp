/*
 * Ties each page identifier to the code that builds the page, to an optional action that makes
 * something new there, and to an optional sidebar entry. A caller either walks the table through
 * pageEntries or asks pageEntry for one row, then calls the function pointers in it with its own
 * store and route. The table is constant and keeps no widgets: create makes a new page on every
 * call.
 */
#include "ui/shell/PageRegistry.h"

#include "core/operations/CardOperations.h"
#include "core/operations/NoteOperations.h"
#include "ui/board/BoardPage.h"
#include "ui/home/HomePage.h"
#include "ui/notes/NotesPage.h"
#include "ui/roadmap/RoadmapPage.h"
#include "ui/settings/SettingsPage.h"
#include "ui/todos/TodoPage.h"
#include "ui/workstream/WorkstreamPage.h"

#include <QCoreApplication>

#include <algorithm>

namespace velaro {

namespace {

// The notes page opens on the new note.
bool newNote(AppStore& store, const Route&) {
    openNewNote(store, QStringLiteral("note"));
    return true;
}

// The sidebar walks these rows in order, so moving a row with a nav entry also moves its item
// there.
const PageEntry kPages[] = {
    {PageId::Home,
     [](const PageContext& context, const Route& route, QWidget* parent) -> QWidget* {
         return new HomePage(context.store, route, parent, context.cloud);
     },
     nullptr, PageNavEntry{"navHome", QT_TRANSLATE_NOOP("velaro::Sidebar", "Oggi"), LineIcon::Sun}},
    {PageId::Todo,
     [](const PageContext& context, const Route& route, QWidget* parent) -> QWidget* {
         return new TodoPage(context.store, route, parent);
     },
     nullptr, PageNavEntry{"navTodo", QT_TRANSLATE_NOOP("velaro::Sidebar", "Todo"), LineIcon::CheckSquare}},
    {PageId::Notes,
     [](const PageContext& context, const Route& route, QWidget* parent) -> QWidget* {
         return new NotesPage(context.store, route, parent, context.cloud);
     },
     newNote, PageNavEntry{"navNotes", QT_TRANSLATE_NOOP("velaro::Sidebar", "Note e call"), LineIcon::Pencil}},
    {PageId::Board,
     [](const PageContext& context, const Route& route, QWidget* parent) -> QWidget* {
         return new BoardPage(context.store, route.boardId, route.tab, parent);
     },
     [](AppStore& store, const Route& route) {
         return !createCard(store, route.boardId, {}, {.position = CardPosition::End, .open = true}).isEmpty();
     },
     std::nullopt},
    {PageId::Roadmap,
     [](const PageContext& context, const Route& route, QWidget* parent) -> QWidget* {
         return new RoadmapPage(context.store, route, parent);
     },
     nullptr, std::nullopt},
    {PageId::Workstream,
     [](const PageContext& context, const Route& route, QWidget* parent) -> QWidget* {
         return new WorkstreamPage(context.store, route, parent, context.cloud);
     },
     nullptr, std::nullopt},
    {PageId::Settings,
     [](const PageContext& context, const Route&, QWidget* parent) -> QWidget* {
         return new SettingsPage(context.store, context.cloud, parent);
     },
     nullptr, std::nullopt},
};

} // namespace

std::span<const PageEntry> pageEntries() {
    return kPages;
}

const PageEntry& pageEntry(PageId id) {
    // Expects a row for the id, as the search result is dereferenced directly: a new PageId needs
    // its row in kPages.
    return *std::find_if(std::begin(kPages), std::end(kPages), [id](const PageEntry& page) { return page.id == id; });
}

QString pageNavLabel(const PageNavEntry& nav) {
    // The context must match the QT_TRANSLATE_NOOP marks in kPages, or the lookup falls back to
    // the Italian source text.
    return QCoreApplication::translate("velaro::Sidebar", nav.label);
}

} // namespace velaro
