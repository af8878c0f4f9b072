/*
 * Draws and drives the small widgets that assistant views are built from: a gradient button with a
 * spinner, a notice shown in place of a feature, a trial chip, an error box and a rich text view.
 * The button and the error box can follow an AssistantAction: each applies the action's current
 * state once, then again on its changed signal, so views need not push state into them. Colours
 * come from the current theme. Sizes are computed from the content, so setters that alter text or
 * loading state also ask the layout to measure again.
 */
#include "ui/assistant/AssistantControls.h"

#include "core/assistant/AssistantMarkdown.h"
#include "ui/assistant/AssistantRequest.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QVariantAnimation>

namespace velaro {

namespace {

// One full turn of the spinner, in milliseconds.
constexpr int kSpinMs = 900;

// Pixel sizes shared by sizeHint and paintEvent, so that what is measured is also what is drawn.
struct ButtonMetrics {
    int height;
    int padding;
    int textPx;
    int icon;
};

ButtonMetrics metricsOf(AssistantButton::Size size) {
    return size == AssistantButton::Size::Small ? ButtonMetrics{26, 10, 12, 13} : ButtonMetrics{32, 14, 13, 15};
}

} // namespace

// Draws around the origin after moving it to the box centre, so the rotation turns the arc in
// place. The radius leaves 1.5 px for the round pen: a 15 px box gives 7.5 - 1.5 = 6. drawArc
// counts in sixteenths of a degree, hence 270 * 16. The save and restore pair keeps the caller's
// transform and pen intact.
void paintSpinner(QPainter& painter, const QRectF& box, qreal angle, const QColor& color) {
    painter.save();
    painter.translate(box.center());
    painter.rotate(angle);
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const qreal r = std::min(box.width(), box.height()) / 2.0 - 1.5;
    painter.drawArc(QRectF(-r, -r, 2 * r, 2 * r), 0, 270 * 16);
    painter.restore();
}

// The animation is a child of the widget and is deleted with it. It is returned stopped; a loop
// count of -1 makes it run until stop is called.
QVariantAnimation* spinnerAnimation(QWidget* widget) {
    auto* spin = new QVariantAnimation(widget);
    spin->setStartValue(0.0);
    spin->setEndValue(360.0);
    spin->setDuration(kSpinMs);
    spin->setLoopCount(-1);
    QObject::connect(spin, &QVariantAnimation::valueChanged, widget, qOverload<>(&QWidget::update));
    return spin;
}

// The hover attribute makes Qt repaint when the pointer enters or leaves, which the brighter
// gradient in paintEvent relies on.
AssistantButton::AssistantButton(const QString& text, const QString& loadingText, Size size, QWidget* parent)
    : QAbstractButton(parent), m_text(text), m_loadingText(loadingText), m_size(size), m_spin(spinnerAnimation(this)) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    repaintOnThemeChange(this);
}

// Can be called while loading: the label that fits the current state is shown at once, and the
// other waits for the next setLoading.
void AssistantButton::setLabels(const QString& text, const QString& loadingText) {
    m_text = text;
    m_loadingText = loadingText;
    setText(m_loading ? m_loadingText : m_text);
    updateGeometry();
}

void AssistantButton::setLoading(bool loading) {
    // An action signals changed for results and errors too, so calls that leave the loading state
    // as it was stop here.
    if (m_loading == loading)
        return;
    m_loading = loading;
    setText(m_loading ? m_loadingText : m_text);
    if (m_loading)
        m_spin->start();
    else
        m_spin->stop();
    updateEnabled();
    updateGeometry();
}

void AssistantButton::setAllowed(bool allowed) {
    m_allowed = allowed;
    updateEnabled();
}

// The two reasons for being disabled are kept apart, so the end of a request does not enable a
// button its owner has disallowed.
void AssistantButton::updateEnabled() {
    setEnabled(m_allowed && !m_loading);
}

// The button is the context of the connection, so the link ends when either object is destroyed.
// The direct call picks up a request that is already running.
void AssistantButton::follow(AssistantAction* action) {
    const auto apply = [this, action] { setLoading(action->loading()); };
    connect(action, &AssistantAction::changed, this, apply);
    apply();
}

// Reserves room for the wider of the two labels, so the button keeps its width when loading
// starts. With a 120 px label the normal size gives 2 * 14 + 15 + 6 + 120 = 169 px.
QSize AssistantButton::sizeHint() const {
    const ButtonMetrics m = metricsOf(m_size);
    const QFontMetrics font(uiFont(m.textPx, QFont::DemiBold));
    const int widest = std::max(font.horizontalAdvance(m_text), font.horizontalAdvance(m_loadingText));
    return QSize(2 * m.padding + m.icon + 6 + widest, m.height);
}

void AssistantButton::paintEvent(QPaintEvent*) {
    const ButtonMetrics m = metricsOf(m_size);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A loading button is disabled too, but stays at full opacity so that its spinner reads as
    // activity.
    if (!isEnabled() && !m_loading)
        painter.setOpacity(0.5);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    const bool hovered = isEnabled() && underMouse();
    // A factor of 100 leaves the colour unchanged; 108 makes it 8% lighter under the pointer.
    gradient.setColorAt(0, theme().tone(u"periwinkle").strong.lighter(hovered ? 108 : 100));
    gradient.setColorAt(1, theme().tone(u"rose").strong.lighter(hovered ? 108 : 100));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
    if (isDown()) {
        painter.setBrush(theme().color(ThemeColor::BgActive));
        painter.drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
    }
    if (hasFocus())
        paintFocusRing(painter, QRectF(rect()), Theme::RadiusSm);

    // The gradient is light in both themes, so the ink is the dark one of the accent.
    const QColor ink = theme().color(ThemeColor::AccentInk);
    painter.setFont(uiFont(m.textPx, QFont::DemiBold));
    const int textWidth = painter.fontMetrics().horizontalAdvance(text());
    // A label that begins with its own sparkles needs no icon beside them, except the loader.
    const bool ownSparkles = text().startsWith(QStringLiteral("✨"));
    const int iconWidth = ownSparkles && !m_loading ? 0 : m.icon + 6;
    // Centres icon and label as one block. At 169 px wide with a 120 px label, the icon takes 15 +
    // 6 = 21, so left is (169 - 21 - 120) / 2 = 14, the normal padding. A shorter current label
    // simply gets wider margins.
    const int left = (width() - iconWidth - textWidth) / 2;
    const QRectF iconBox(left, (height() - m.icon) / 2.0, m.icon, m.icon);
    if (m_loading) {
        paintSpinner(painter, iconBox, m_spin->currentValue().toDouble(), ink);
    } else if (!ownSparkles) {
        paintLineIcon(painter, LineIcon::Sparkles, iconBox, ink);
    }
    painter.setPen(ink);
    painter.drawText(QRect(left + iconWidth, 0, textWidth + 1, height()), Qt::AlignVCenter, text());
}

// The compact form puts text and link on one unwrapped line with tighter margins; the full form
// stacks them and lets the message wrap. The store is captured by reference in the link's handler,
// so it must outlive the notice.
AssistantNotice::AssistantNotice(AppStore& store, bool signedIn, bool compact, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("assistantNotice"));
    auto* row = new QHBoxLayout(this);
    const int margin = compact ? 8 : 12;
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(lineIcon(LineIcon::Sparkles, ThemeColor::Ink2, compact ? 14 : 16).pixmap(compact ? 14 : 16));
    row->addWidget(icon, 0, compact ? Qt::AlignVCenter : Qt::AlignTop);
    auto* texts = new QBoxLayout(compact ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    texts->setSpacing(compact ? 8 : 2);
    auto* message = themedLabel(signedIn ? tr("L’assistente AI non è attivo sul server.")
                                         : tr("Per usare l’assistente AI accedi a un account Velaro."),
                                compact ? 12 : 13, QFont::Normal, ThemeColor::Ink2, this);
    message->setObjectName(QStringLiteral("assistantNoticeText"));
    message->setWordWrap(!compact);
    texts->addWidget(message);
    auto* link = new QPushButton(tr("Impostazioni → Account e team"), this);
    link->setObjectName(QStringLiteral("assistantNoticeLink"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(uiFont(compact ? 12 : 13, QFont::Medium));
    setThemedStyleSheet(link, [] {
        return QStringLiteral("QPushButton { color: %1; border: none; padding: 0; text-align: left; background: "
                              "transparent; } QPushButton:focus { text-decoration: underline; }")
            .arg(theme().color(ThemeColor::Link).name());
    });
    connect(link, &QPushButton::clicked, this, [this, &store] {
        // Emitted before navigating, so a dialog holding the notice can react before the route
        // changes.
        Q_EMIT settingsOpened();
        store.navigate(Route::settings());
    });
    texts->addWidget(link, 0, Qt::AlignLeft);
    row->addLayout(texts, 1);
    repaintOnThemeChange(this);
}

void AssistantNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
    painter.setBrush(theme().color(ThemeColor::BgSunken));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusSm, Theme::RadiusSm);
}

// A free function has no translation context of its own, so the texts are looked up under
// AssistantAction.
Chip* makeTrialChip(QWidget* parent) {
    auto* chip = new Chip(AssistantAction::tr("modalità di prova"), QStringLiteral("cream"), parent);
    chip->setObjectName(QStringLiteral("assistantTrialChip"));
    chip->setSize(Chip::Size::Small);
    chip->setToolTip(
        AssistantAction::tr("Il server usa risposte di prova: configura un provider AI vero nel file .env"));
    return chip;
}

AssistantErrorBox::AssistantErrorBox(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("assistantError"));
    setWordWrap(true);
    setFont(uiFont(13));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The background is written with its alpha channel, since a plain colour name would drop any
    // transparency. The function is given rather than a finished string so that it can read the
    // theme's colours anew.
    setThemedStyleSheet(this, [] {
        return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 8px 10px; }")
            .arg(theme().color(ThemeColor::Danger).name(), theme().color(ThemeColor::DangerBg).name(QColor::HexArgb));
    });
    hide();
}

// An empty string hides the box, so it closes by itself when a new run clears the action's error.
void AssistantErrorBox::setError(const QString& error) {
    setText(error);
    setVisible(!error.isEmpty());
}

void AssistantErrorBox::follow(AssistantAction* action) {
    const auto apply = [this, action] { setError(action->error()); };
    connect(action, &AssistantAction::changed, this, apply);
    apply();
}

AssistantTextView::AssistantTextView(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("assistantText"));
    setReadOnly(true);
    // Keeps a clicked link from replacing the answer with the link's target.
    setOpenLinks(false);
    setFrameShape(QFrame::NoFrame);
    // Set after setReadOnly, which chooses interaction flags of its own. Links are left out: the
    // text can only be selected.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    viewport()->setAutoFillBackground(false);
    setFont(uiFont(14));
    applyTheme();
    connect(&theme(), &Theme::changed, this, &AssistantTextView::applyTheme);
}

void AssistantTextView::applyTheme() {
    document()->setDefaultStyleSheet(
        QStringLiteral("h2 { font-size: 18px; margin: 10px 0 6px 0; } h3 { font-size: 15px; margin: 8px 0 4px 0; } "
                       "p { margin: 0 0 6px 0; } li p { margin: 0; } "
                       "code { font-family: monospace; background-color: %1; }")
            .arg(theme().color(ThemeColor::BgSunken).name()));
    // Qualified because QTextEdit has a setTextColor member that would hide the themed helper.
    velaro::setTextColor(this, ThemeColor::Ink);
    // The style sheet applies when the text is set, so the text is set again.
    setHtml(m_html);
}

// Keeps the rendered HTML, so a theme change can set it again without parsing the markdown a
// second time.
void AssistantTextView::setMarkdown(const QString& markdown) {
    m_html = renderAssistantMarkdown(markdown);
    setHtml(m_html);
    updateGeometry();
}

void AssistantTextView::setFitsContent(bool fit) {
    m_fit = fit;
    updateGeometry();
}

// In fitting mode the document is laid out at the viewport's width, or at 480 px before there is
// one, and its height is rounded up with 4 px added: 120.3 becomes 125. Measuring therefore
// changes the document's text width, although the method is const.
QSize AssistantTextView::sizeHint() const {
    if (!m_fit)
        return QTextBrowser::sizeHint();
    document()->setTextWidth(viewport()->width() > 0 ? viewport()->width() : 480);
    return QSize(480, int(std::ceil(document()->size().height())) + 4);
}

void AssistantTextView::resizeEvent(QResizeEvent* event) {
    // The base class goes first so that the viewport has its new width when sizeHint wraps the
    // text to it.
    QTextBrowser::resizeEvent(event);
    if (m_fit) {
        // Up to the maximum height; a longer answer scrolls inside it.
        setMinimumHeight(std::min(sizeHint().height(), maximumHeight()));
    }
}

} // namespace velaro
