/*
 * Wraps a layout's items into rows, in the order they were added. `arrange` serves both measuring
 * and placing: `heightForWidth` runs it with `place` false, `setGeometry` with `place` true, so
 * both break rows by the same rule. The layout owns the items in `m_items` until `takeAt` hands
 * one out.
 */
#include "ui/widgets/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace velaro {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent) {
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // `takeAt(0)` gives null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize FlowLayout::minimumSize() const {
    // The widest and the tallest minimum may come from different items.
    QSize size;
    for (const QLayoutItem* item : m_items) {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = spacing();
    // Rows first, then each row's items centred on its height.
    QList<QList<QLayoutItem*>> rows(1);
    QList<int> heights(1, 0);
    int x = area.x();
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        // `right()` is the last pixel inside, hence the + 1. In a 100 px area with gap 6, items of
        // 60 and 40 need 106 and wrap. The first item of a row stays there even when it is too
        // wide.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            rows.append(QList<QLayoutItem*>());
            heights.append(0);
            x = area.x();
        }
        rows.last().append(item);
        heights.last() = std::max(heights.last(), hint.height());
        x += hint.width() + gap;
    }
    int y = area.y();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (rows[row].isEmpty()) {
            continue;
        }
        int left = area.x();
        for (QLayoutItem* item : rows[row]) {
            const QSize hint = item->sizeHint();
            if (place) {
                item->setGeometry(QRect(QPoint(left, y + (heights[row] - hint.height()) / 2),
                                        QSize(std::min(hint.width(), area.width()), hint.height())));
            }
            left += hint.width() + gap;
        }
        y += heights[row] + gap;
    }
    // Drops the gap added after the last row: two 24 px rows with gap 6 reach 60 and give 54. With
    // no visible item the negative result becomes 0.
    return std::max(0, y - gap - area.y()) + contentsMargins().top() + contentsMargins().bottom();
}

} // namespace velaro
