/*
 * Keeps a text edit exactly as tall as its wrapped text and filters what enters it. Each document
 * change first refits the height and then emits `edited`, which also feeds the typed action. In
 * single-line mode, set and pasted text loses its line breaks in `clean`, while typed Enter is
 * caught in `keyPressEvent`.
 */
#include "ui/widgets/InlineField.h"

#include "ui/widgets/Modal.h"
#include "ui/widgets/Painting.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace velaro {

InlineField::InlineField(Mode mode, QWidget* parent) : QTextEdit(parent), m_mode(mode) {
    setObjectName(QStringLiteral("inlineField"));
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    document()->setDocumentMargin(2);
    setTextFont(uiFont(14));
    // Qualified because the member `QTextEdit::setTextColor` would otherwise hide the free
    // function.
    velaro::setTextColor(this, ThemeColor::Ink);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        fitHeight();
        Q_EMIT edited(toPlainText());
    });
    fitHeight();
}

void InlineField::setText(const QString& text) {
    const QString cleaned = clean(text);
    // Compares after cleaning, so setting the same text again neither moves the cursor nor emits
    // `edited`.
    if (cleaned != toPlainText()) {
        setPlainText(cleaned);
    }
}

void InlineField::setAutoFocus(bool autoFocus) {
    m_autoFocus = autoFocus;
    if (autoFocus) {
        Modal::markAutofocus(this);
    }
}

void InlineField::setTextFont(const QFont& font) {
    setFont(font);
    document()->setDefaultFont(font);
    fitHeight();
}

QString InlineField::clean(QString text) const {
    if (m_mode == Mode::SingleLine) {
        // Breaks are removed, not replaced by spaces: "a\nb" becomes "ab".
        text.remove(QLatin1Char('\r'));
        text.remove(QLatin1Char('\n'));
        text.remove(QChar::ParagraphSeparator);
        text.remove(QChar::LineSeparator);
    }
    return text;
}

QSize InlineField::sizeHint() const {
    const int height = int(std::ceil(document()->size().height())) + 2 * frameWidth();
    // An empty or very short document still gets one line of the font's height.
    return QSize(QTextEdit::sizeHint().width(), std::max(height, fontMetrics().height()));
}

void InlineField::fitHeight() {
    // The wrap width must be set first, since the document's height depends on it.
    document()->setTextWidth(viewport()->width());
    const int height = sizeHint().height();
    // `setFixedHeight` can lead back here through `resizeEvent`; the test ends that round once the
    // height fits.
    if (height != this->height() || minimumHeight() != height) {
        setFixedHeight(height);
    }
}

void InlineField::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    fitHeight();
}

void InlineField::setTypedAction(std::function<void(const QString&)> typed) {
    // Each call adds a connection and leaves earlier actions in place. `edited` fires for
    // `setText` too, so the focus decides whether the action runs.
    connect(this, &InlineField::edited, this, [this, typed = std::move(typed)](const QString& text) {
        if (hasFocus()) {
            typed(text);
        }
    });
}

void InlineField::showEvent(QShowEvent* event) {
    QTextEdit::showEvent(event);
    // A spontaneous show comes from the window system, such as a restored window, and must not
    // grab the focus again.
    if (m_autoFocus && !event->spontaneous()) {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    }
}

void InlineField::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_Escape) {
        clearFocus();
        // An ignored key event travels on to the parent widget, which is how Escape reaches the
        // surroundings.
        event->setAccepted(!m_passesEscape);
        return;
    }
    // Handled before the base class, which would insert a new paragraph.
    if (enter && m_mode == Mode::SingleLine) {
        if (m_enterAction) {
            m_enterAction();
        } else {
            clearFocus();
        }
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void InlineField::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) {
        insertPlainText(clean(source->text()));
    }
}

} // namespace velaro
