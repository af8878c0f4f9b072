#include "ui/shell/MainWindow.h"

#include "core/store/AppStore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace velaro {

MainWindow::MainWindow(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Velaro"));
    setMinimumSize(kMinimumSize);
    resize(kInitialSize);
    centreOnScreen();
}

void MainWindow::centreOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closeAfterSave || !m_store.hasPendingSave()) {
        event->accept();
        return;
    }
    // The last change must reach the disk before the window goes.
    event->ignore();
    QPointer<MainWindow> self(this);
    m_store.flushSave([self] {
        if (self) {
            self->m_closeAfterSave = true;
            self->close();
        }
    });
}

} // namespace velaro
