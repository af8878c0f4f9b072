#pragma once

#include "core/sync/CloudSession.h"

#include <QAbstractButton>
#include <QList>

namespace velaro {

class AppStore;
class Avatar;
class CloudService;
class Menu;
class Popover;

// The second line of the switcher: the connection of the open team workspace (with the changes waiting to leave
// while not online), or that the local data stays on this computer.
QString spaceStatusLine(const CloudState& state);
// The users present in the open workspace other than the signed-in one, each once, in the order received.
QList<PresentUser> othersPresent(const CloudState& state);

// The control at the top of the sidebar naming the open space (the local data or a team workspace) with its
// connection and the colleagues present; its menu opens another space, retries the connection and leads to the
// account settings.
class SpaceSwitcher : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kMenuWidth = 260;
    static constexpr int kMaxAvatars = 3;

    SpaceSwitcher(AppStore& store, CloudService& cloud, QWidget* parent = nullptr);

    // The name shown: the open workspace's, or "Dati locali".
    QString spaceName() const;
    QString statusLine() const { return spaceStatusLine(m_session.state()); }
    // The colleague avatars shown, at most three.
    const QList<Avatar*>& avatars() const { return m_avatars; }
    Popover* popover() const { return m_popover; }
    // The menu of the open popover, null when closed.
    Menu* menu() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh();
    void placeAvatars();
    void openMenu(bool fromKeyboard);
    Menu* buildMenu();
    void choose(const QString& target);
    // Where the avatars begin: the name and the status line end before it.
    int avatarsLeft() const;

    AppStore& m_store;
    CloudService& m_cloud;
    CloudSession& m_session;
    QList<Avatar*> m_avatars;
    Popover* m_popover;
    bool m_openedFromKeyboard = false;
    bool m_keyboardFocus = false; // focused by the keyboard: the ring shows
};

} // namespace velaro
