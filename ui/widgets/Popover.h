#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QScrollArea;

namespace velaro {

class ElevationEffect;

enum class PopoverPlacement { BottomStart, BottomEnd, TopStart, RightStart };

// What a popover is anchored at, in window coordinates: an element (its bounding box), a ready box, or a point
// (a box of size 0).
class PopoverAnchor {
public:
    PopoverAnchor() = default;
    static PopoverAnchor at(QWidget* element);
    static PopoverAnchor at(const QRect& box);
    static PopoverAnchor at(const QPoint& point);

    QWidget* element() const { return m_element; }
    // The anchor's box in the coordinates of `window`.
    QRect boxIn(const QWidget* window) const;

private:
    QPointer<QWidget> m_element;
    QRect m_box;
};

constexpr int kPopoverMinWidth = 200;
constexpr int kPopoverMaxWidth = 340;
constexpr int kPopoverMaxHeight = 440;

int clampPopoverWidth(int width);
// 440 px, or 80 % of a smaller window.
int popoverMaxHeight(int windowHeight);
// Where a popover of `size` goes beside `anchor` with `placement`, moved to stay 8 px inside the window: above
// the anchor when there is no room below it, left when there is no room on the right.
QRect popoverGeometry(const QRect& anchor, const QSize& size, const QSize& window, PopoverPlacement placement);

// A floating panel above everything, anchored at an element, box or point. A press outside it closes it, except
// on its anchor element (whose own click toggles it) and inside a popover opened after it; Escape closes only the
// newest popover and reaches nothing else. The content scrolls beyond the maximum height.
class Popover : public QWidget {
    Q_OBJECT

public:
    // `owner` is any widget of the window; the popover lives in the window's popover layer and dies with `owner`.
    explicit Popover(QWidget* owner);
    ~Popover() override;

    // Takes ownership of `content`.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    void setPlacement(PopoverPlacement placement);
    PopoverPlacement placement() const { return m_placement; }
    // The wanted width (clamped to 200–340 px); 0 takes the content's own width.
    void setRequestedWidth(int width);

    void open(const PopoverAnchor& anchor);
    // From a click on `clicked`: opens anchored at it, or closes when already open.
    void toggle(QWidget* clicked);
    bool isOpen() const { return m_open; }
    const PopoverAnchor& anchor() const { return m_anchor; }

    // The open popovers, oldest first: each later one is nested in the earlier ones.
    static QList<Popover*> openPopovers();
    static bool anyOpen() { return !openPopovers().isEmpty(); }

Q_SIGNALS:
    void opened();
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void scheduleRelayout();
    void watchAnchor(QWidget* element, bool watch);

    QPointer<QWidget> m_owner;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    ElevationEffect* m_effect;
    PopoverAnchor m_anchor;
    PopoverPlacement m_placement = PopoverPlacement::BottomStart;
    int m_requestedWidth = 0;
    bool m_open = false;
    bool m_relayoutQueued = false;
};

// A click on `button` closes `popover`, then runs `action`: closing first, because the action may change what the
// popover was built from.
void closeThenRun(QAbstractButton* button, Popover* popover, std::function<void()> action);

} // namespace velaro
