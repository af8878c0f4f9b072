// The floor of bench_startup: an empty Qt Widgets window of the same size, reporting its first painted frame the way
// `velaro` does. What `velaro` takes beyond this is the application's own start-up.

#include "app/FirstFrameReport.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    const qint64 mainNs = velaro::monotonicNs();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1440, 900);
    new velaro::FirstFrameReport(&window, mainNs, [] { return true; });
    window.show();
    return QApplication::exec();
}
