#pragma once

#include <QScrollBar>

class QAbstractScrollArea;

namespace velaro {

// A vertical scroll bar laid over the right edge of a scroll area instead of beside its viewport, so the viewport
// keeps its width whether the content scrolls or not: what is laid out to that width is laid out once. It follows
// the area's own (hidden) bar both ways and shows only while there is something to scroll.
class OverlayScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit OverlayScrollBar(QAbstractScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QAbstractScrollArea* m_area;
};

} // namespace velaro
