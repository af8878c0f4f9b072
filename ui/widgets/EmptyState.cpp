/*
 * Builds a centred column of emoji, title, text and button, held in the middle by equal stretches
 * above and below. Text and button start hidden and appear once setText() or setAction() gives
 * them content; an empty string hides them again. comingSoon() reuses the same widget with a fixed
 * emoji and title.
 */
#include "ui/widgets/EmptyState.h"

#include "ui/widgets/Button.h"
#include "ui/widgets/Painting.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace velaro {

namespace {

constexpr int kEmojiPx = 34;
constexpr int kTextWidth = 360;

} // namespace

EmptyState::EmptyState(const QString& emoji, const QString& title, QWidget* parent)
    : QWidget(parent), m_text(new QLabel(this)), m_action(new Button(QString(), Button::Style::Primary, this)) {
    setObjectName(QStringLiteral("emptyState"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 32, 24, 32);
    layout->setSpacing(8);
    layout->addStretch(1);

    auto* icon = new QLabel(emoji, this);
    icon->setObjectName(QStringLiteral("emptyStateEmoji"));
    icon->setFont(emojiFont(kEmojiPx));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(4);

    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("emptyStateTitle"));
    heading->setFont(uiFont(16, QFont::DemiBold));
    heading->setAlignment(Qt::AlignCenter);
    setTextColor(heading, ThemeColor::Ink);
    layout->addWidget(heading, 0, Qt::AlignHCenter);

    m_text->setObjectName(QStringLiteral("emptyStateText"));
    // setText() measures with this font, so it has to be set before any text arrives.
    m_text->setFont(uiFont(13));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    setTextColor(m_text, ThemeColor::Ink2);
    m_text->hide();
    layout->addWidget(m_text, 0, Qt::AlignHCenter);

    m_action->setObjectName(QStringLiteral("emptyStateAction"));
    m_action->hide();
    // The click is passed on as the widget's own signal, so users can connect to it without
    // touching the button.
    connect(m_action, &Button::clicked, this, &EmptyState::actionTriggered);
    layout->addSpacing(8);
    layout->addWidget(m_action, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void EmptyState::setText(const QString& text) {
    m_text->setText(text);
    m_text->setVisible(!text.isEmpty());
    if (text.isEmpty()) {
        return;
    }
    // A centred wrapped label gets its height for the whole row's width from the layout, which cuts lines off:
    // it gets its own width and the height for it.
    const int width = std::min(kTextWidth, m_text->fontMetrics().horizontalAdvance(text) + 2);
    // A text 200 px long gets a width of 202 and stays on one line; one of 900 px gets 360 and
    // wraps. The size is fixed, so every new text must be measured again here.
    m_text->setFixedSize(width, m_text->heightForWidth(width));
}

void EmptyState::setAction(const QString& label) {
    m_action->setText(label);
    // The button's width depends on its label, so the layout has to ask for its size again.
    m_action->updateGeometry();
    m_action->setVisible(!label.isEmpty());
}

EmptyState* comingSoon(const QString& text, QWidget* parent) {
    auto* empty =
        new EmptyState(QStringLiteral("🧭"), QCoreApplication::translate("EmptyState", "In arrivo"), parent);
    // Replaces the object name given by the constructor, so that this placeholder can be told from
    // an ordinary empty state.
    empty->setObjectName(QStringLiteral("comingSoon"));
    empty->setText(text);
    return empty;
}

} // namespace velaro
