#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace velaro {

class AppStore;
class CloudService;
class OverlayHost;
class Sidebar;
class ToastLayer;

// The one window of the application: splash while loading, the load-error screen, or the frame (sidebar, the
// route's page, toasts). Holds the global keys. Closing it waits for the pending save before the window goes.
class MainWindow : public QWidget, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    static constexpr QSize kInitialSize{1440, 900};
    static constexpr QSize kMinimumSize{1040, 660};

    // `cloud`: the server client, when the application has one.
    explicit MainWindow(AppStore& store, CloudService* cloud = nullptr, QWidget* parent = nullptr);

    // A backup file opened from the desktop: once the workspace is loaded and past the first-run greeting, the
    // settings page reads it and offers to import it.
    void openBackup(const QString& path);

    AppStore& store() const { return m_store; }
    CloudService* cloud() const { return m_cloud; }
    // The overlays above the page; null until the frame is first shown.
    OverlayHost* overlays() const { return m_overlays; }

    // Sees the window system destroy our window without a close request first (X11): the pending save is written
    // and the application ends, as after a close.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centreOnScreen();
    QWidget* buildLoadErrorScreen();
    QWidget* buildFrame();
    void showState();
    void showRoute();
    void applyTheme();
    bool handleGlobalKey(const QKeyEvent& event, bool inTextField);
    // m+Shift+N: a new call note, shown on the notes page.
    void newCallNote();
    // m+N: a card on a board page, a note on the notes page, else the quick todo.
    void newInContext();

    AppStore& m_store;
    CloudService* m_cloud = nullptr;
    QStackedLayout* m_screens = nullptr;
    QWidget* m_splash = nullptr;
    QWidget* m_loadError = nullptr;
    QLabel* m_loadErrorText = nullptr;
    QWidget* m_frame = nullptr;
    QWidget* m_page = nullptr;
    QPointer<QWidget> m_routePage; // the current route's page, when it has one
    QString m_pageKey;             // which page m_routePage is
    OverlayHost* m_overlays = nullptr;
    ToastLayer* m_toasts = nullptr;
    bool m_closeAfterSave = false;
    bool m_windowLost = false; // destroyed by the window system: saving, then quitting
};

} // namespace velaro
