#pragma once

#include <QWidget>

namespace velaro {

class AppStore;

// The one window of the application. Closing it waits for the pending save before the window goes.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kInitialSize{1440, 900};
    static constexpr QSize kMinimumSize{1040, 660};

    explicit MainWindow(AppStore& store, QWidget* parent = nullptr);

    AppStore& store() const { return m_store; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void centreOnScreen();

    AppStore& m_store;
    bool m_closeAfterSave = false;
};

} // namespace velaro
