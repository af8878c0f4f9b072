#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <array>
#include <tuple>

namespace velaro::server {

// What the server counts for an operator, written out in Prometheus' text format at /metrics. Counted on the
// server's thread only.
class Metrics {
public:
    // Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 11> kLatencyBuckets = {0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};

    // `route` is the pattern the request matched (never its path, which holds ids).
    void requestServed(const QString& route, const QString& method, int status, double seconds);
    void socketOpened() { ++m_openSockets; }
    void socketClosed() { --m_openSockets; }
    void changesAccepted(qint64 count) { m_changesAccepted += count; }
    void assistantCalled(const QString& action, bool failed);

    QByteArray exposition() const;

private:
    struct Latency {
        std::array<quint64, kLatencyBuckets.size()> buckets{}; // not cumulative; summed when written
        quint64 count = 0;
        double sum = 0;
    };
    struct AssistantCalls {
        quint64 calls = 0;
        quint64 failures = 0;
    };

    QMap<std::tuple<QString, QString, int>, quint64> m_requests; // (route, method, status) → count
    QMap<QString, Latency> m_latency;                            // by route
    qint64 m_openSockets = 0;
    quint64 m_changesAccepted = 0;
    QMap<QString, AssistantCalls> m_assistant; // by action
};

} // namespace velaro::server
