#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/widgets/ElevationEffect.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace velaro {

class Button;

// A dialog near the top of the window over a dimmed backdrop. A click on the backdrop closes it only when both
// the press and the release happen on the backdrop; Escape closes only the topmost dialog, and only when no popover
// is open and nothing inside consumed the key. Opening focuses the first widget marked for autofocus (or the
// dialog); closing gives the focus back to where it was.
class Modal : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDefaultMaxWidth = 560;

    // `owner` is any widget of the window; the modal lives in the window's modal layer.
    explicit Modal(QWidget* owner);

    // With a title the dialog has a head row: the emoji, the title and a close button.
    void setTitle(const QString& title);
    void setEmoji(const QString& emoji);
    enum class BodyPadding { Padded, Flush };
    // Takes ownership of `body`; a flush body reaches the dialog's edges (it draws its own margins).
    void setBody(QWidget* body, BodyPadding padding = BodyPadding::Padded);
    // Adds a widget to the footer row, aligned right.
    void addFooterWidget(QWidget* widget);
    void setMaxWidth(int width);
    // Without the animated entrance the dialog carries no graphics effect and the modal draws its shadow: scroll
    // areas whose content moves inside an effect keep showing stale pixels.
    void setAnimatedEntrance(bool animated);
    // A dialog that is not dismissable ignores Escape, the backdrop and its close control: only its own actions end it.
    void setDismissable(bool dismissable) { m_dismissable = dismissable; }

    QWidget* dialog() const { return m_dialog; }
    void open();
    bool isOpen() const { return m_open; }
    // Hides an open dialog that has nothing to show for now, without closing it; showing it again needs no new
    // opening. Closing a dormant dialog closes it as usual.
    void setDormant(bool dormant);
    bool isDormant() const { return m_dormant; }

    // Marks `widget` to take the focus when its dialog opens.
    static void markAutofocus(QWidget* widget);
    // The topmost open modal of `widget`'s window, or nullptr.
    static Modal* topmost(QWidget* widget);

Q_SIGNALS:
    void opened();
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void ensureHead();
    void takeFocus();
    void setBackdropOpacity(qreal opacity);
    void finishClosing();

    QPointer<QWidget> m_owner;
    QWidget* m_dialog;
    ElevationEffect* m_effect; // null without the animated entrance
    ShadowCache m_shadow;
    QVBoxLayout* m_dialogLayout;
    QWidget* m_head = nullptr;
    QLabel* m_emoji = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_footer = nullptr;
    QHBoxLayout* m_footerLayout = nullptr;
    QPointer<QWidget> m_focusBefore;
    int m_maxWidth = kDefaultMaxWidth;
    qreal m_backdropOpacity = 1.0;
    bool m_open = false;
    bool m_dormant = false;
    bool m_dismissable = true;
    bool m_pressOnBackdrop = false;
    bool m_relayoutQueued = false;
};

} // namespace velaro
