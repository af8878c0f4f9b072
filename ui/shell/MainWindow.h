#pragma once

#include <QWidget>

class QLabel;
class QStackedLayout;

namespace velaro {

class AppStore;
class Sidebar;
class ToastLayer;

// The one window of the application: splash while loading, the load-error screen, or the frame (sidebar, the
// route's page, toasts). Holds the global keys. Closing it waits for the pending save before the window goes.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kInitialSize{1440, 900};
    static constexpr QSize kMinimumSize{1040, 660};

    explicit MainWindow(AppStore& store, QWidget* parent = nullptr);

    AppStore& store() const { return m_store; }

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

    AppStore& m_store;
    QStackedLayout* m_screens = nullptr;
    QWidget* m_splash = nullptr;
    QWidget* m_loadError = nullptr;
    QLabel* m_loadErrorText = nullptr;
    QWidget* m_frame = nullptr;
    QWidget* m_page = nullptr;
    ToastLayer* m_toasts = nullptr;
    bool m_closeAfterSave = false;
};

} // namespace velaro
