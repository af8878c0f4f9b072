#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace velaro {

// One running application per data folder: two windows on the same file would each save their own document over
// the other's. The first start holds a lock in the data folder and listens on a local socket named after the
// folder; a later start hands its request (show the window, and the backup file it was given) to the first one and
// ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role { First, HandedOver, Failed };

    explicit SingleInstance(const QString& dataDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the first instance, or hands `fileToOpen` (may be empty) over to the running one.
    Role claim(const QString& fileToOpen);
    // Why the claim failed, for the user.
    const QString& failure() const { return m_failure; }

    // The local socket's name for a data folder.
    static QString serverName(const QString& dataDir);

Q_SIGNALS:
    // A later start asked for the window; `fileToOpen` is empty or the backup it was given.
    void activationRequested(const QString& fileToOpen);

private:
    bool handOver(const QString& fileToOpen);
    void listen();
    void readRequest(QLocalSocket* socket);

    QString m_name;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
    QString m_failure;
};

} // namespace velaro
