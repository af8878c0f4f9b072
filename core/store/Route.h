#pragma once

#include <QString>

#include <optional>

namespace velaro {

// The pages a route can show. The interface's page registry has one entry for each.
enum class PageId { Home, Board, Roadmap, Notes, Todo, Workstream, Settings };

// The page's name in texts (object names, logs and tests): home, board, roadmap, notes, todo, workstream, settings.
QString pageName(PageId page);
std::optional<PageId> pageNamed(QStringView name);

// The page shown, with its parameters; an empty text is an absent parameter.
struct Route {
    PageId page = PageId::Home;
    QString boardId;
    QString tab; // a view id, `backlog` or `sprint`
    QString roadmapId;
    QString noteId;
    QString listId; // a todo list id or a smart list name
    QString workstreamId;

    bool operator==(const Route&) const = default;

    static Route of(PageId page);
    static Route home() { return {}; }
    static Route settings() { return of(PageId::Settings); }
    static Route board(const QString& boardId, const QString& tab = {});
    static Route roadmap(const QString& roadmapId);
    static Route notes(const QString& noteId = {});
    static Route todo(const QString& listId = {});
    static Route workstream(const QString& workstreamId);

    // The record the page shows (a board, roadmap or workstream id); empty for pages that show one thing. Two
    // routes with the same page and target are the same place, whatever tab, note or list they have open.
    QString target() const;
};

} // namespace velaro
