/*
 * Draws a bordered surface around an editor and adds a ring while that editor has the focus. The
 * frame hands any focus it is given to the editor and watches the editor's focus events to know
 * when to repaint.
 */
#include "ui/widgets/FieldFrame.h"

#include "ui/widgets/Painting.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace velaro {

FieldFrame::FieldFrame(QWidget* editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setObjectName(QStringLiteral("fieldFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding + 2, kPadding, kPadding + 2, kPadding);
    // Adding the editor to the layout makes it a child of the frame, which then owns it.
    layout->addWidget(editor);
    editor->installEventFilter(this);
    // A press on the padding edits too.
    setFocusProxy(editor);
    setCursor(Qt::IBeamCursor);
    repaintOnThemeChange(this);
}

bool FieldFrame::showsFocusRing() const {
    return m_editor->hasFocus();
}

bool FieldFrame::eventFilter(QObject* watched, QEvent* event) {
    // A focus change in the editor does not repaint its parent, so the frame asks for it; the
    // event itself still goes on to the editor.
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void FieldFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(theme().color(ThemeColor::LineStrong), 1));
    painter.setBrush(theme().color(ThemeColor::BgSurface));
    painter.drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
    if (showsFocusRing()) {
        paintFocusRing(painter, QRectF(rect()), Theme::RadiusSm);
    }
}

} // namespace velaro
