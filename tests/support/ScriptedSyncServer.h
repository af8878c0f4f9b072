#pragma once

#include "core/sync/SyncEngine.h"

#include <memory>

namespace velaro::test {

// A live channel the caller plays the server's side of by calling the socket's callbacks: what the engine sends is
// dropped, and the members list answers at once with nothing, so only the scripted messages reach the engine.
class ScriptedSocket final : public SyncSocket {
public:
    bool isOpen() const override { return open; }
    void send(const QByteArray&) override {}
    void close(int) override { open = false; }

    void accept() {
        open = true;
        onOpen();
    }

    bool open = false;
};

class ScriptedSyncServer final : public SyncServer {
public:
    std::unique_ptr<SyncSocket> openSocket(const QUrl&) override {
        auto made = std::make_unique<ScriptedSocket>();
        socket = made.get();
        return made;
    }
    void getJson(const QString&, std::function<void(std::optional<QJsonObject>)> done) override { done({}); }

    // The socket the engine opened last.
    ScriptedSocket* socket = nullptr;
};

} // namespace velaro::test
