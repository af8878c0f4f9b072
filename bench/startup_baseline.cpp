// The floor of bench_startup: an empty Qt Widgets window of the same size, reporting its first painted frame the way
// `velaro` does. What `velaro` takes beyond this is the application's own start-up.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

qint64 monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 residentKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

class Window : public QWidget {
public:
    explicit Window(qint64 mainNs) : m_mainNs(mainNs) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_reported) {
            return;
        }
        m_reported = true;
        QTimer::singleShot(0, this, [this] {
            const double cpuMs = 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
            std::printf("main-ns=%lld first-frame-ns=%lld cpu-ms=%.1f rss-kib=%lld\n", static_cast<long long>(m_mainNs),
                        static_cast<long long>(monotonicNs()), cpuMs, static_cast<long long>(residentKib()));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

private:
    qint64 m_mainNs;
    bool m_reported = false;
};

} // namespace

int main(int argc, char** argv) {
    const qint64 mainNs = monotonicNs();
    QApplication app(argc, argv);
    Window window(mainNs);
    window.resize(1440, 900);
    window.show();
    return QApplication::exec();
}
