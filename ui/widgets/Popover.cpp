/*
 * Shows content in a scrollable surface placed beside an anchor, and closes it on outside presses,
 * on Escape or when the anchor hides. open() attaches the popover to the overlay layer of the
 * anchor's window, computes its geometry and adds it to a shared list kept in opening order. While
 * popovers are open, one application-wide guard reads that list to decide which of them a press or
 * Escape closes. Closing ends in hideEvent(), which takes the popover off the list and lets the
 * guard go when it is no longer needed. Size changes while open lead to one queued relayout.
 */
#include "ui/widgets/Popover.h"

#include "ui/widgets/ElevationEffect.h"
#include "ui/widgets/Layers.h"
#include "ui/widgets/Painting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace velaro {

namespace {

constexpr int kGap = 6;
constexpr int kEdge = 8;
constexpr int kBorder = 1;
constexpr int kEntranceMs = 120;
constexpr int kEntranceRise = 4;

// Popovers are appended as they open, so the last entry is the newest; nested closing and Escape
// depend on that order.
QList<QPointer<Popover>>& openList() {
    static QList<QPointer<Popover>> list;
    return list;
}

// `widget` is `ancestor` or lies inside it, also across a popup window parented inside it (a combo box list).
bool lies(const QWidget* widget, const QWidget* ancestor) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

// Listens to every press and Escape of the application while a popover is open, before any widget sees them.
class PopoverGuard : public QObject {
public:
    static PopoverGuard& instance() {
        static PopoverGuard guard;
        return guard;
    }

    // Brings the installed filter in line with whether a popover is open. Call it after every
    // change to the list; repeated calls do nothing, as m_installed keeps the filter from being
    // added twice.
    void sync() {
        const bool needed = Popover::anyOpen();
        if (needed && !m_installed) {
            qApp->installEventFilter(this);
        } else if (!needed && m_installed) {
            qApp->removeEventFilter(this);
        }
        m_installed = needed;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // An application filter also sees events sent to objects that are not widgets, such as
            // the native window, and those must not be cast.
            if (watched->isWidgetType()) {
                pressed(static_cast<QWidget*>(watched));
            }
            // The press is only observed: the widget under the pointer still receives it, even
            // when it closes a popover.
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // A Qt popup (a combo box list) inside a popover answers its own Escape.
            if (key->key() != Qt::Key_Escape || QApplication::activePopupWidget()) {
                return false;
            }
            const QList<Popover*> open = Popover::openPopovers();
            if (open.isEmpty()) {
                return false;
            }
            // Claiming the override keeps application shortcuts from taking the key first.
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                // One Escape closes just the newest popover, so nested ones go one at a time.
                open.last()->close();
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    void pressed(QWidget* target) {
        // Works on a copy, because close() changes the shared list during the loop.
        const QList<Popover*> open = Popover::openPopovers();
        for (qsizetype i = open.size() - 1; i >= 0; --i) {
            Popover* popover = open[i];
            const QWidget* anchor = popover->anchor().element();
            // A press on the anchor is left to the anchor's own click: if it closed the popover
            // here, a following toggle() would find it closed and open it again.
            if (lies(target, popover) || (anchor && lies(target, anchor))) {
                continue;
            }
            // A press inside a popover opened later keeps the earlier ones open. With A and then B
            // open, a press in B leaves both, a press in A closes B unless it hits B's anchor, and
            // a press outside both and their anchors closes both.
            const bool inNested = std::any_of(open.begin() + i + 1, open.end(),
                                              [target](const Popover* later) { return lies(target, later); });
            if (!inNested) {
                popover->close();
            }
        }
    }

    bool m_installed = false;
};

} // namespace

PopoverAnchor PopoverAnchor::at(QWidget* element) {
    PopoverAnchor anchor;
    anchor.m_element = element;
    return anchor;
}

PopoverAnchor PopoverAnchor::at(const QRect& box) {
    PopoverAnchor anchor;
    anchor.m_box = box;
    return anchor;
}

PopoverAnchor PopoverAnchor::at(const QPoint& point) {
    // A point becomes an empty box, so the placements work from that one spot.
    return at(QRect(point, QSize(0, 0)));
}

QRect PopoverAnchor::boxIn(const QWidget* window) const {
    if (m_element) {
        // The element's position is read on every call, so a relayout follows an anchor that has
        // moved. mapTo() needs `window` to be an ancestor of the element. A plain box is returned
        // as given and so has to be in window coordinates already.
        return QRect(m_element->mapTo(window, QPoint(0, 0)), m_element->size());
    }
    return m_box;
}

int clampPopoverWidth(int width) {
    return std::clamp(width, kPopoverMinWidth, kPopoverMaxWidth);
}

int popoverMaxHeight(int windowHeight) {
    // At most 80% of the window: a height of 500 allows 400, unless kPopoverMaxHeight is smaller.
    return std::min(kPopoverMaxHeight, int(windowHeight * 0.8));
}

QRect popoverGeometry(const QRect& anchor, const QSize& size, const QSize& window, PopoverPlacement placement) {
    // QRect::bottom() and right() are inclusive; the edges of the box are top + height and left + width.
    const int anchorBottom = anchor.y() + anchor.height();
    const int anchorRight = anchor.x() + anchor.width();
    int top = anchorBottom + kGap;
    int left = anchor.x();
    switch (placement) {
    case PopoverPlacement::RightStart:
        top = anchor.y();
        left = anchorRight + kGap;
        break;
    case PopoverPlacement::TopStart:
        top = anchor.y() - size.height() - kGap;
        break;
    case PopoverPlacement::BottomEnd:
        left = anchorRight - size.width();
        break;
    case PopoverPlacement::BottomStart:
        break;
    }
    // Too low, the popover flips above its anchor; RightStart slides up along the window instead.
    // In a window 600 high, a popover 150 high under an anchor at y = 500, 30 high, would start at
    // 536 and end at 686, past 592, so it moves to 500 - 150 - 6 = 344.
    if (top + size.height() > window.height() - kEdge) {
        const int limit = placement == PopoverPlacement::RightStart ? window.height() : anchor.y();
        top = std::max(kEdge, limit - size.height() - kGap);
    }
    top = std::max(top, kEdge);
    if (left + size.width() > window.width() - kEdge) {
        left = window.width() - size.width() - kEdge;
    }
    // Applied after the right edge, so a popover wider than the window keeps its left side
    // visible.
    left = std::max(left, kEdge);
    return QRect(QPoint(left, top), size);
}

Popover::Popover(QWidget* owner)
    : QWidget(owner), m_owner(owner), m_scroll(new QScrollArea(this)),
      m_effect(new ElevationEffect(Theme::RadiusMd, 14, this)) {
    setObjectName(QStringLiteral("popover"));
    hide();
    setGraphicsEffect(m_effect);
    auto* layout = new QVBoxLayout(this);
    // Leaves room for the border line, which the scroll area would otherwise cover.
    layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    layout->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content is stretched to the viewport's width, the same inner width that relayout() uses
    // to ask for its height.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    // Only what the popover holds takes the focus: the area around it would show no ring.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    if (owner) {
        // The popover moves to the window's overlay layer when it opens; it still belongs to its owner.
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    }
    repaintOnThemeChange(this);
}

Popover::~Popover() {
    // A popover destroyed while open does not reach its own hideEvent(), as the derived part is
    // already gone when the base class hides it. The list and the guard are therefore put right
    // here, and closed() is not emitted.
    openList().removeAll(this);
    openList().removeAll(nullptr);
    PopoverGuard::instance().sync();
}

void Popover::setContent(QWidget* content) {
    if (m_content) {
        m_content->removeEventFilter(this);
        // takeWidget() hands ownership back, so the old content is deleted here; pointers to it
        // must not be kept.
        delete m_scroll->takeWidget();
    }
    m_content = content;
    m_scroll->setWidget(content);
    // The scroll area fills its widget's background; the popover's own surface shows through instead.
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
    scheduleRelayout();
}

void Popover::setPlacement(PopoverPlacement placement) {
    m_placement = placement;
    scheduleRelayout();
}

void Popover::setRequestedWidth(int width) {
    m_requestedWidth = width;
    scheduleRelayout();
}

QList<Popover*> Popover::openPopovers() {
    QList<Popover*> result;
    for (const QPointer<Popover>& popover : openList()) {
        if (popover) {
            result.append(popover);
        }
    }
    return result;
}

void Popover::open(const PopoverAnchor& anchor) {
    // The anchor's element decides which window is used; a box or point anchor falls back on the
    // owner, and without either nothing opens.
    QWidget* context = anchor.element() ? anchor.element() : m_owner.data();
    if (!context) {
        return;
    }
    // Calling open() on an open popover moves it to the new anchor. The old anchor is released
    // first, so hiding it no longer matters, and opened() is not emitted a second time.
    if (m_open) {
        watchAnchor(m_anchor.element(), false);
    }
    m_anchor = anchor;
    watchAnchor(m_anchor.element(), true);
    OverlayLayers& layers = OverlayLayers::of(context);
    layers.place(this, Layer::Popover, false);
    // The unique connection keeps repeated openings from piling up relayout calls.
    connect(&layers, &OverlayLayers::windowResized, this, &Popover::scheduleRelayout, Qt::UniqueConnection);
    // Runs before show(), so the popover first appears in its final place.
    relayout();
    if (!m_open) {
        m_open = true;
        openList().append(this);
        PopoverGuard::instance().sync();
        show();
        m_effect->playEntrance(kEntranceMs, QEasingCurve::OutCubic, kEntranceRise);
        Q_EMIT opened();
    }
}

void Popover::toggle(QWidget* clicked) {
    if (m_open) {
        close();
    } else {
        open(PopoverAnchor::at(clicked));
    }
}

void Popover::watchAnchor(QWidget* element, bool watch) {
    if (!element) {
        return;
    }
    if (watch) {
        element->installEventFilter(this);
    } else {
        element->removeEventFilter(this);
    }
}

void Popover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window hides its children only for a while; the popover stays open.
    if (event->spontaneous() || !m_open) {
        return;
    }
    // Cleared first, so a repeated hide does nothing and a slot on closed() can already open the
    // popover again.
    m_open = false;
    watchAnchor(m_anchor.element(), false);
    openList().removeAll(this);
    PopoverGuard::instance().sync();
    Q_EMIT closed();
}

void Popover::scheduleRelayout() {
    if (!m_open || m_relayoutQueued) {
        return;
    }
    // Several changes in a row share one queued relayout. The popover may close before it runs, so
    // the queued call checks m_open again.
    m_relayoutQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_relayoutQueued = false;
            if (m_open) {
                relayout();
            }
        },
        Qt::QueuedConnection);
}

void Popover::relayout() {
    QWidget* window = parentWidget();
    if (!window || !m_content) {
        return;
    }
    // As a layout would size it: its size hint within its minimum and maximum sizes.
    const QSize natural =
        m_content->sizeHint().expandedTo(m_content->minimumSize()).boundedTo(m_content->maximumSize());
    // A requested width counts the border, while the natural width has it added: content 300 wide
    // asks for 302, which is then clamped.
    const int wanted = m_requestedWidth > 0 ? m_requestedWidth : natural.width() + 2 * kBorder;
    const int width = clampPopoverWidth(wanted);
    const int innerWidth = width - 2 * kBorder;
    // Wrapping content is measured at the clamped inner width, not at its natural one, or its
    // height would be wrong.
    const int contentHeight = m_content->hasHeightForWidth() ? m_content->heightForWidth(innerWidth) : natural.height();
    // Content taller than the limit scrolls inside the popover.
    const int height = std::min(contentHeight + 2 * kBorder, popoverMaxHeight(window->height()));
    setGeometry(popoverGeometry(m_anchor.boxIn(window), QSize(width, height), window->size(), m_placement));
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        scheduleRelayout();
    } else if (watched == m_anchor.element() && event->type() == QEvent::Hide && m_open) {
        // An anchor that goes away (its page or dialog closed) takes its popover with it.
        close();
    }
    // The filter only watches: the content and the anchor still handle their own events.
    return false;
}

void Popover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme().color(ThemeColor::Line), kBorder));
    painter.setBrush(theme().color(ThemeColor::BgRaised));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusMd, Theme::RadiusMd);
}

void Popover::mousePressEvent(QMouseEvent* event) {
    // Presses inside the popover do not reach the page under it.
    event->accept();
}

void closeThenRun(QAbstractButton* button, Popover* popover, std::function<void()> action) {
    // With the popover as context, the connection ends when it is destroyed. It closes before the
    // action runs, so a dialog or another popover opened by the action finds this one already gone
    // and the guard's list up to date.
    QObject::connect(button, &QAbstractButton::clicked, popover, [popover, action = std::move(action)] {
        popover->close();
        action();
    });
}

} // namespace velaro
