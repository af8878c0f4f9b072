/*
 * Shows a dialog over a dimmed backdrop that fills the modal widget, and ends it on Escape, a
 * click on the backdrop or its close button. open() places the modal on its layer, remembers the
 * focus, lays the dialog out, shows it and starts the fade. Closing runs through close(): the hide
 * event that follows calls finishClosing(), which gives the focus back and emits closed(). A
 * dormant dialog is hidden but still open, so the hide and close handlers both look at m_dormant
 * to tell the two apart. Head, body and footer are optional parts of one vertical layout.
 */
#include "ui/widgets/Modal.h"

#include "ui/widgets/Button.h"
#include "ui/widgets/ElevationEffect.h"
#include "ui/widgets/Layers.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace velaro {

namespace {

// The dynamic property that markAutofocus() sets and takeFocus() looks for.
constexpr char kAutofocusProperty[] = "velaroAutofocus";
constexpr int kBackdropFadeMs = 150;
constexpr int kEntranceMs = 180;
constexpr int kEntranceRise = 14;
constexpr qreal kTopShare = 0.06;
constexpr int kWindowMargin = 16;
constexpr int kPadding = 22;
constexpr int kShadowDepth = 22;

// True also when the widget is the ancestor itself; a null widget, as when nothing has the focus,
// gives false.
bool lies(const QWidget* widget, const QWidget* ancestor) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

// The dialog's rounded surface; presses inside it stay inside, so they never count as backdrop presses.
class DialogSurface : public QWidget {
public:
    explicit DialogSurface(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("modalDialog"));
        // Lets the surface hold the focus when takeFocus() finds no better widget, without making
        // it a stop for the Tab key.
        setFocusPolicy(Qt::ClickFocus);
        repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
        painter.setBrush(theme().color(ThemeColor::BgSurface));
        // The half pixel inset puts the 1 px outline on whole pixels and keeps it inside the
        // widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusLg, Theme::RadiusLg);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

// The second control point lies above 1, so the movement runs about 2 % past its end before it
// settles: at curve parameter 0.8 the value is 0.086 + 0.422 + 0.512 = 1.02.
QEasingCurve entranceEasing() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.2, 0.9), QPointF(0.3, 1.1), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

Modal::Modal(QWidget* owner)
    : QWidget(owner), m_owner(owner), m_dialog(new DialogSurface(this)),
      m_effect(new ElevationEffect(Theme::RadiusLg, kShadowDepth, this)), m_shadow(Theme::RadiusLg, kShadowDepth),
      m_dialogLayout(new QVBoxLayout(m_dialog)) {
    setObjectName(QStringLiteral("modal"));
    // An explicit hide keeps Qt from showing the modal together with its owner; only open() brings
    // it up.
    hide();
    m_dialog->setGraphicsEffect(m_effect);
    // The filter watches for layout requests, by which the dialog tells that its content wants
    // another size.
    m_dialog->installEventFilter(this);
    m_dialogLayout->setContentsMargins(0, 0, 0, 0);
    m_dialogLayout->setSpacing(0);
    if (owner) {
        // Ends the modal with its owner even if it has been given another parent in the meantime.
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    }
    repaintOnThemeChange(this);
}

// Built at the first title or emoji, so a dialog without either has no head and no close button.
// Index 0 puts it above a body or footer that was added earlier.
void Modal::ensureHead() {
    if (m_head) {
        return;
    }
    m_head = new QWidget(m_dialog);
    auto* row = new QHBoxLayout(m_head);
    row->setContentsMargins(kPadding, 18, 14, 4);
    row->setSpacing(10);
    m_emoji = new QLabel(m_head);
    m_emoji->setFont(emojiFont(18));
    m_emoji->hide();
    m_title = new QLabel(m_head);
    m_title->setObjectName(QStringLiteral("modalTitle"));
    m_title->setFont(uiFont(17, QFont::DemiBold));
    m_title->setWordWrap(true);
    setTextColor(m_title, ThemeColor::Ink);
    auto* closeButton = new Button(QStringLiteral("✕"), Button::Style::Ghost, m_head);
    closeButton->setObjectName(QStringLiteral("modalClose"));
    closeButton->setAccessibleName(tr("Chiudi"));
    closeButton->setToolTip(tr("Chiudi"));
    closeButton->setFixedSize(30, 30);
    closeButton->setFocusPolicy(Qt::TabFocus);
    // A dialog that only its own actions may end keeps its close control, which then does nothing.
    connect(closeButton, &Button::clicked, this, [this] {
        if (m_dismissable) {
            close();
        }
    });
    row->addWidget(m_emoji);
    row->addWidget(m_title, 1);
    row->addWidget(closeButton, 0, Qt::AlignTop);
    m_dialogLayout->insertWidget(0, m_head);
}

void Modal::setTitle(const QString& title) {
    ensureHead();
    m_title->setText(title);
    m_dialog->setAccessibleName(title);
}

void Modal::setEmoji(const QString& emoji) {
    ensureHead();
    m_emoji->setText(emoji);
    // A hidden label takes neither width nor spacing, so the title moves to the left edge.
    m_emoji->setVisible(!emoji.isEmpty());
}

// Wraps the widget in a container that carries the padding. The previous container is deleted
// together with the widget in it, so callers must not hold on to an earlier body. Next to a head
// or a footer the padding shrinks from 22 to 10 or 8 px, because those bring margins of their own.
void Modal::setBody(QWidget* body, BodyPadding padding) {
    delete m_body;
    m_body = new QWidget(m_dialog);
    auto* layout = new QVBoxLayout(m_body);
    if (padding == BodyPadding::Padded) {
        layout->setContentsMargins(kPadding, m_head ? 10 : kPadding, kPadding, m_footer ? 8 : kPadding);
    } else {
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(body);
    // Goes after the head and before a footer; the stretch of 1 gives the body the height left
    // over.
    m_dialogLayout->insertWidget(m_head ? 1 : 0, m_body, 1);
}

void Modal::addFooterWidget(QWidget* widget) {
    if (!m_footer) {
        m_footer = new QWidget(m_dialog);
        m_footer->setObjectName(QStringLiteral("modalFooter"));
        m_footerLayout = new QHBoxLayout(m_footer);
        m_footerLayout->setContentsMargins(kPadding, 12, kPadding, 20);
        m_footerLayout->setSpacing(8);
        // The leading stretch pushes the footer's widgets to the right, in the order they are
        // added.
        m_footerLayout->addStretch(1);
        m_dialogLayout->addWidget(m_footer);
        if (m_body) {
            m_body->layout()->setContentsMargins(kPadding, m_head ? 10 : kPadding, kPadding, 8);
        }
    }
    m_footerLayout->addWidget(widget);
}

// Switches between two ways of drawing the shadow: with the effect it belongs to the dialog,
// without it paintEvent() draws it. m_effect must be null as soon as the effect is gone, since
// both paintEvent() and open() decide by it.
void Modal::setAnimatedEntrance(bool animated) {
    if (!animated && m_effect) {
        m_dialog->setGraphicsEffect(nullptr); // deletes it
        m_effect = nullptr;
    } else if (animated && !m_effect) {
        m_effect = new ElevationEffect(Theme::RadiusLg, kShadowDepth, this);
        m_dialog->setGraphicsEffect(m_effect);
    }
    update();
}

void Modal::setMaxWidth(int width) {
    m_maxWidth = width;
    relayout();
}

// Has to be called before open(), which is when the mark is read. If several widgets are marked,
// the first visible one found gets the focus.
void Modal::markAutofocus(QWidget* widget) {
    widget->setProperty(kAutofocusProperty, true);
}

// Goes through the layer's visible widgets from the last to the first and skips those that are not
// open modals; null when there is none.
Modal* Modal::topmost(QWidget* widget) {
    const QList<QWidget*> modals = OverlayLayers::of(widget).visible(Layer::Modal);
    for (auto it = modals.rbegin(); it != modals.rend(); ++it) {
        if (auto* modal = qobject_cast<Modal*>(*it); modal && modal->isOpen()) {
            return modal;
        }
    }
    return nullptr;
}

void Modal::open() {
    if (m_open || !m_owner) {
        return;
    }
    // Comes before the event filter is installed, because the filter must go on the parent the
    // modal has once it is placed.
    OverlayLayers::of(m_owner).place(this, Layer::Modal, true);
    QWidget* focus = QApplication::focusWidget();
    // Read before show() and takeFocus() move the focus. A widget inside the dialog is not
    // remembered, as it would be hidden by the time the focus is given back.
    m_focusBefore = lies(focus, m_dialog) ? nullptr : focus;
    m_open = true;
    m_pressOnBackdrop = false;
    parentWidget()->installEventFilter(this);
    // Laid out before show(), so the dialog does not first appear at an outdated place.
    relayout();
    show();
    takeFocus();

    auto* fade = new QVariantAnimation(this);
    fade->setDuration(kBackdropFadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    connect(fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setBackdropOpacity(value.toReal()); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    if (m_effect) {
        m_effect->playEntrance(kEntranceMs, entranceEasing(), kEntranceRise);
    }
    Q_EMIT opened();
}

// Keeps the focus if it is already inside the dialog. Otherwise a marked widget gets it, and
// failing that the surface itself, so that keys no longer go to what lies behind.
void Modal::takeFocus() {
    if (lies(QApplication::focusWidget(), m_dialog)) {
        return;
    }
    for (QWidget* child : m_dialog->findChildren<QWidget*>()) {
        if (child->property(kAutofocusProperty).toBool() && child->isVisibleTo(m_dialog)) {
            child->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_dialog->setFocus(Qt::OtherFocusReason);
}

void Modal::setBackdropOpacity(qreal opacity) {
    m_backdropOpacity = opacity;
    update();
}

void Modal::setDormant(bool dormant) {
    if (!m_open || dormant == m_dormant) {
        return;
    }
    // Set before hide(), because hideEvent() would otherwise take this for closing and emit
    // closed(). On waking, the layout is done again, as the window may have changed size, but no
    // entrance is played.
    m_dormant = dormant;
    if (dormant) {
        hide();
    } else {
        relayout();
        show();
        takeFocus();
    }
}

void Modal::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Spontaneous hides come from the window system, for instance when the window is minimised,
    // and leave the dialog open. The m_open test covers hides outside an opening, such as a
    // close() already finished.
    if (event->spontaneous() || !m_open || m_dormant) {
        return;
    }
    finishClosing();
}

void Modal::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // A dormant dialog is hidden already, so no hide event will end it.
    if (m_dormant && m_open) {
        // Left set, it would make hideEvent() return early in the next opening, which would then
        // never finish closing.
        m_dormant = false;
        finishClosing();
    }
}

// Undoes open(): the filter comes off the parent, the focus goes back, and closed() is emitted
// last so that its receivers find all of this done.
void Modal::finishClosing() {
    m_open = false;
    if (parentWidget()) {
        parentWidget()->removeEventFilter(this);
    }
    if (m_focusBefore) {
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    } else if (m_owner && lies(QApplication::focusWidget(), this)) {
        // Nothing had the focus before: the window takes it, rather than whichever button comes next in the chain
        // (which would then wear a keyboard focus ring nobody asked for).
        m_owner->window()->setFocus(Qt::OtherFocusReason);
    }
    m_focusBefore = nullptr;
    Q_EMIT closed();
}

// In a modal of 1000 x 800 with a maximum width of 560, the dialog is 560 wide at x = 220, its top
// is at 48 and its height at most 800 - 48 - 16 = 736. Where wrapped text makes the height depend
// on the width, the height is asked for the width just chosen.
void Modal::relayout() {
    if (!parentWidget()) {
        return;
    }
    const int width = std::max(0, std::min(m_maxWidth, this->width() - 2 * kWindowMargin));
    const int top = int(height() * kTopShare);
    const int wanted = m_dialog->hasHeightForWidth() ? m_dialog->heightForWidth(width) : m_dialog->sizeHint().height();
    const int height = std::min(wanted, this->height() - top - kWindowMargin);
    const QRect geometry((this->width() - width) / 2, top, width, height);
    if (geometry == m_dialog->geometry()) {
        return;
    }
    m_dialog->setGeometry(geometry);
    // The shadow is drawn by the modal around the dialog: a dialog that changes size leaves the old one behind.
    update();
}

void Modal::resizeEvent(QResizeEvent*) {
    relayout();
}

bool Modal::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the request before the dialog has handled it, so the layout is put off until
    // control returns to the event loop. The flag folds several requests into one run.
    if (watched == m_dialog && event->type() == QEvent::LayoutRequest && !m_relayoutQueued) {
        m_relayoutQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_relayoutQueued = false;
                relayout();
            },
            Qt::QueuedConnection);
    } else if (watched == parentWidget() && event->type() == QEvent::KeyPress && m_open) {
        // Reaching the window means no widget consumed the key; a popover would have taken it before.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && !Popover::anyOpen() && topmost(this) == this) {
            if (m_dismissable) {
                close();
            }
            // Swallowed even if the dialog may not be dismissed. It also stops the filters of
            // other modals on the same parent: after close() the next one would be topmost and end
            // on the same key press.
            return true;
        }
    }
    return false;
}

void Modal::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), withAlpha(theme().color(ThemeColor::BgBackdrop), m_backdropOpacity));
    if (!m_effect) {
        const QRect box = m_dialog->geometry();
        // The shadow fades in with the backdrop, since there is no effect here to animate it.
        painter.setOpacity(m_backdropOpacity);
        painter.drawPixmap(QPointF(box.topLeft()) + m_shadow.offset(),
                           m_shadow.shadow(box.size(), devicePixelRatioF()));
    }
}

void Modal::mousePressEvent(QMouseEvent* event) {
    // Only remembered here; the release decides.
    m_pressOnBackdrop = !m_dialog->geometry().contains(event->position().toPoint());
    event->accept();
}

// Both ends of the click must lie on the backdrop, so dragging a text selection out of the dialog
// does not close it. A release after a press on the surface can climb up to here, but finds the
// flag unset.
void Modal::mouseReleaseEvent(QMouseEvent* event) {
    const bool onBackdrop = !m_dialog->geometry().contains(event->position().toPoint());
    if (m_pressOnBackdrop && onBackdrop && m_dismissable) {
        close();
    }
    m_pressOnBackdrop = false;
    event->accept();
}

} // namespace velaro
