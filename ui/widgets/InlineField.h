#pragma once

#include <QTextEdit>

#include <functional>

namespace velaro {

// A borderless text area as tall as its text, without scroll bar or resize handle. Single-line, it drops line
// breaks and Enter runs the Enter action (or leaves the field); multi-line, Enter breaks the line. Escape leaves the
// field in both modes.
class InlineField : public QTextEdit {
    Q_OBJECT

public:
    enum class Mode { SingleLine, MultiLine };

    explicit InlineField(Mode mode = Mode::SingleLine, QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);
    void setPlaceholder(const QString& placeholder) { setPlaceholderText(placeholder); }
    void setEnterAction(std::function<void()> action) { m_enterAction = std::move(action); }
    // Called with the text after each change the person makes in the field (while it has the focus), never for a
    // text set from outside: the place to write what is typed.
    void setTypedAction(std::function<void(const QString&)> typed);
    // Takes the focus with all its text selected once shown (and first in a dialog that opens).
    void setAutoFocus(bool autoFocus);
    void setTextFont(const QFont& font);
    // After leaving the field, Escape goes on to what is around it (a panel that closes on Escape).
    void setPassesEscape(bool passes) { m_passesEscape = passes; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // The text after every change by the user or by setText.
    void edited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitHeight();
    QString clean(QString text) const;

    Mode m_mode;
    std::function<void()> m_enterAction;
    bool m_autoFocus = false;
    bool m_passesEscape = false;
};

} // namespace velaro
