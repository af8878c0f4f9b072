/*
 * Sorts cards into five column categories and turns their tallies into a stacked bar. One table
 * sets the keys, order and colours, and both cardCategory and categoryBar walk it. The counters
 * are separate fields, so a key added to the table also needs a field and a branch in add, count,
 * total and operator+=.
 */
#include "core/overview/CategoryCounts.h"

#include <array>

namespace velaro {

namespace {

constexpr std::array<OverviewCategory, 5> kCategories = {{
    {u"todo", u"sky", u"Nuove"},
    {u"ready", u"teal", u"Pronte"},
    {u"doing", u"cream", u"In corso"},
    {u"blocked", u"rose", u"Need info"},
    {u"done", u"mint", u"Completate"},
}};

} // namespace

QString cardCategory(const Board& board, const Card& card) {
    return cardCategory(board.column(card.status));
}

QString cardCategory(const Column* column) {
    if (!column)
        return QStringLiteral("todo");
    for (const OverviewCategory& category : kCategories) {
        if (category.key == column->category)
            return column->category;
    }
    return QStringLiteral("todo");
}

void CategoryCounts::add(QStringView category) {
    if (category == u"ready")
        ++ready;
    else if (category == u"doing")
        ++doing;
    else if (category == u"blocked")
        ++blocked;
    else if (category == u"done")
        ++done;
    else
        ++todo;
}

int CategoryCounts::count(QStringView category) const {
    if (category == u"todo")
        return todo;
    if (category == u"ready")
        return ready;
    if (category == u"doing")
        return doing;
    if (category == u"blocked")
        return blocked;
    if (category == u"done")
        return done;
    return 0;
}

CategoryCounts& CategoryCounts::operator+=(const CategoryCounts& other) {
    todo += other.todo;
    ready += other.ready;
    doing += other.doing;
    blocked += other.blocked;
    done += other.done;
    return *this;
}

std::span<const OverviewCategory> overviewCategories() {
    return kCategories;
}

QList<CategorySegment> categoryBar(const CategoryCounts& counts) {
    const int total = counts.total();
    if (total == 0)
        return {{QString(), QStringLiteral("stone"), 0, 1.0}};
    QList<CategorySegment> segments;
    for (const OverviewCategory& category : kCategories) {
        const int n = counts.count(category.key);
        if (n > 0)
            segments.append({category.key.toString(), category.color.toString(), n, double(n) / total});
    }
    return segments;
}

} // namespace velaro
