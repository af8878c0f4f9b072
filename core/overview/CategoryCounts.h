#pragma once

#include "core/document/Board.h"
#include "core/document/Card.h"

#include <QList>
#include <QString>

#include <span>

namespace velaro {

// The column category a card counts under on the overview pages: its column's category on its board. A card
// whose column is gone, or whose column holds a category this version does not know, counts as new work (`todo`).
QString cardCategory(const Board& board, const Card& card);
// The same for a card in `column` (null: its column is gone).
QString cardCategory(const Column* column);

// Cards counted per column category.
struct CategoryCounts {
    int todo = 0;
    int ready = 0;
    int doing = 0;
    int blocked = 0;
    int done = 0;

    // `category` is one of the five keys, as given by cardCategory.
    void add(QStringView category);
    int count(QStringView category) const;
    int total() const { return todo + ready + doing + blocked + done; }
    CategoryCounts& operator+=(const CategoryCounts& other);

    bool operator==(const CategoryCounts&) const = default;
};

// How the overview pages show one category: in this order, with this colour and the workstream page's tile label.
struct OverviewCategory {
    QStringView key;
    QStringView color;
    QStringView label;
};
std::span<const OverviewCategory> overviewCategories();

// One segment of a stacked category bar.
struct CategorySegment {
    QString category; // empty for the stone segment of a bar without cards
    QString color;
    int count = 0;
    double share = 0; // of the bar's width, 0 to 1

    bool operator==(const CategorySegment&) const = default;
};

// One segment per category that has cards, in the order of overviewCategories(), each as wide as its share; a
// single stone segment, the whole width, when there is no card.
QList<CategorySegment> categoryBar(const CategoryCounts& counts);

} // namespace velaro
