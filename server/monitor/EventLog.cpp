#include "server/monitor/EventLog.h"

#include <QDateTime>
#include <QJsonDocument>

#include <cstdio>

namespace velaro::server::eventlog {

namespace {

Sink& sink() {
    static Sink current;
    return current;
}

QString levelName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("debug");
    case QtInfoMsg:
        return QStringLiteral("info");
    case QtWarningMsg:
        return QStringLiteral("warning");
    case QtCriticalMsg:
        return QStringLiteral("critical");
    case QtFatalMsg:
        break;
    }
    return QStringLiteral("fatal");
}

} // namespace

void setSink(Sink next) {
    sink() = std::move(next);
}

void toStandardError() {
    setSink([](const QByteArray& line) {
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    });
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        write(QStringLiteral("message"), {{QStringLiteral("level"), levelName(type)}, {QStringLiteral("text"), text}});
    });
}

void write(const QString& event, QJsonObject fields) {
    if (!sink())
        return;
    fields.insert(QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    fields.insert(QStringLiteral("event"), event);
    sink()(QJsonDocument(fields).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace velaro::server::eventlog
