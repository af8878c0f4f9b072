#include "server/monitor/Metrics.h"

namespace velaro::server {

namespace {

QByteArray labelValue(const QString& value) {
    QByteArray escaped = value.toUtf8();
    escaped.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n");
    return '"' + escaped + '"';
}

QByteArray number(double value) {
    return QByteArray::number(value, 'g', 12);
}

void header(QByteArray& out, const char* name, const char* type, const char* help) {
    out += QByteArray("# HELP ") + name + ' ' + help + "\n# TYPE " + name + ' ' + type + '\n';
}

} // namespace

void Metrics::requestServed(const QString& route, const QString& method, int status, double seconds) {
    ++m_requests[{route, method, status}];
    Latency& latency = m_latency[route];
    const auto bucket = std::lower_bound(kLatencyBuckets.begin(), kLatencyBuckets.end(), seconds);
    if (bucket != kLatencyBuckets.end())
        ++latency.buckets[size_t(bucket - kLatencyBuckets.begin())];
    ++latency.count;
    latency.sum += seconds;
}

void Metrics::assistantCalled(const QString& action, bool failed) {
    AssistantCalls& calls = m_assistant[action];
    ++calls.calls;
    if (failed)
        ++calls.failures;
}

QByteArray Metrics::exposition() const {
    QByteArray out;
    header(out, "velaro_http_requests_total", "counter", "HTTP requests answered, by route pattern and status.");
    for (auto it = m_requests.cbegin(); it != m_requests.cend(); ++it) {
        const auto& [route, method, status] = it.key();
        out += "velaro_http_requests_total{route=" + labelValue(route) + ",method=" + labelValue(method) +
               ",status=\"" + QByteArray::number(status) + "\"} " + QByteArray::number(it.value()) + '\n';
    }
    header(out, "velaro_http_request_duration_seconds", "histogram",
           "Time from a complete request to its answer, by route pattern.");
    for (auto it = m_latency.cbegin(); it != m_latency.cend(); ++it) {
        const QByteArray route = "route=" + labelValue(it.key());
        quint64 cumulative = 0;
        for (size_t i = 0; i < kLatencyBuckets.size(); ++i) {
            cumulative += it->buckets[i];
            out += "velaro_http_request_duration_seconds_bucket{" + route + ",le=\"" + number(kLatencyBuckets[i]) +
                   "\"} " + QByteArray::number(cumulative) + '\n';
        }
        out += "velaro_http_request_duration_seconds_bucket{" + route + ",le=\"+Inf\"} " +
               QByteArray::number(it->count) + '\n';
        out += "velaro_http_request_duration_seconds_sum{" + route + "} " + number(it->sum) + '\n';
        out += "velaro_http_request_duration_seconds_count{" + route + "} " + QByteArray::number(it->count) + '\n';
    }
    header(out, "velaro_sync_sockets_open", "gauge", "Live-channel sockets open on this server process.");
    out += "velaro_sync_sockets_open " + QByteArray::number(m_openSockets) + '\n';
    header(out, "velaro_sync_changes_accepted_total", "counter", "Entity changes accepted from live-channel pushes.");
    out += "velaro_sync_changes_accepted_total " + QByteArray::number(m_changesAccepted) + '\n';
    header(out, "velaro_assistant_calls_total", "counter", "Assistant requests handed to the provider, by action.");
    for (auto it = m_assistant.cbegin(); it != m_assistant.cend(); ++it)
        out +=
            "velaro_assistant_calls_total{action=" + labelValue(it.key()) + "} " + QByteArray::number(it->calls) + '\n';
    header(out, "velaro_assistant_failures_total", "counter",
           "Assistant requests the provider failed or answered unusably, by action.");
    for (auto it = m_assistant.cbegin(); it != m_assistant.cend(); ++it)
        out += "velaro_assistant_failures_total{action=" + labelValue(it.key()) + "} " +
               QByteArray::number(it->failures) + '\n';
    return out;
}

} // namespace velaro::server
