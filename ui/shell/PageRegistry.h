#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/LineIcons.h"

#include <optional>
#include <span>

class QWidget;

namespace velaro {

class CloudService;

// What a page is built with: the store, and the server client when the application has one (null in a local-only
// run and in most tests; pages then show no team or assistant controls).
struct PageContext {
    AppStore& store;
    CloudService* cloud = nullptr;
};

// The fixed entry of a page at the top of the sidebar.
struct PageNavEntry {
    const char* objectName;
    const char* label; // source text for tr()
    LineIcon icon;
};

// One page of the application (its shortcut, if any, is in the table of global keys). The open page keeps showing new
// routes of the same page and target (another tab, note or list); a route with another target (another board) gets a
// new page.
struct PageEntry {
    PageId id;
    // Builds the page for the route.
    QWidget* (*create)(const PageContext& context, const Route& route, QWidget* parent);
    // m+N on this page: makes something new in its context and says whether it did; else the quick todo opens.
    bool (*newInContext)(AppStore& store, const Route& route);
    std::optional<PageNavEntry> nav;
};

std::span<const PageEntry> pageEntries();
const PageEntry& pageEntry(PageId id);
// The sidebar label of a page's fixed entry in the interface language.
QString pageNavLabel(const PageNavEntry& nav);

} // namespace velaro
