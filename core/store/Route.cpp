/*
 * Builds routes and translates pages to and from their names. The builders start from the bare
 * route of their page and fill in only that page's parameters, so the others stay empty and two
 * routes built from the same arguments compare equal. One table serves both name lookups, so they
 * cannot disagree.
 */
#include "core/store/Route.h"

#include <array>
#include <utility>

namespace velaro {

namespace {

// The array size must match the entries: a spare slot would be value-initialised to Home with an
// empty name, and pageNamed would then find Home for an empty text.
constexpr std::array<std::pair<PageId, QStringView>, 7> kPageNames{{
    {PageId::Home, u"home"},
    {PageId::Board, u"board"},
    {PageId::Roadmap, u"roadmap"},
    {PageId::Notes, u"notes"},
    {PageId::Todo, u"todo"},
    {PageId::Workstream, u"workstream"},
    {PageId::Settings, u"settings"},
}};

} // namespace

QString pageName(PageId page) {
    for (const auto& [id, name] : kPageNames) {
        if (id == page) {
            return name.toString();
        }
    }
    return {};
}

// The match is exact, case included: "board" is found, "Board" is not.
std::optional<PageId> pageNamed(QStringView name) {
    for (const auto& [id, each] : kPageNames) {
        if (each == name) {
            return id;
        }
    }
    return std::nullopt;
}

Route Route::of(PageId page) {
    Route route;
    route.page = page;
    return route;
}

Route Route::board(const QString& boardId, const QString& tab) {
    Route route = of(PageId::Board);
    route.boardId = boardId;
    route.tab = tab;
    return route;
}

Route Route::roadmap(const QString& roadmapId) {
    Route route = of(PageId::Roadmap);
    route.roadmapId = roadmapId;
    return route;
}

Route Route::notes(const QString& noteId) {
    Route route = of(PageId::Notes);
    route.noteId = noteId;
    return route;
}

Route Route::todo(const QString& listId) {
    Route route = of(PageId::Todo);
    route.listId = listId;
    return route;
}

Route Route::workstream(const QString& workstreamId) {
    Route route = of(PageId::Workstream);
    route.workstreamId = workstreamId;
    return route;
}

QString Route::target() const {
    switch (page) {
    case PageId::Board:
        return boardId;
    case PageId::Roadmap:
        return roadmapId;
    case PageId::Workstream:
        return workstreamId;
    case PageId::Home:
    // The open note or list is left out: notes("n1") and notes("n2") both have an empty target.
    case PageId::Notes:
    case PageId::Todo:
    case PageId::Settings:
        break;
    }
    return {};
}

} // namespace velaro
