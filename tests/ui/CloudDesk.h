#pragma once

// One desktop client as the application wires it (account state, request function, account operations, live
// synchronisation) with its window, on memory storage, for the tests of the account screens against a real server.

#include "cloud/CloudService.h"
#include "cloud/WebSocketSyncServer.h"
#include "core/document/DocumentJson.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/sync/SyncEngine.h"
#include "core/util/Dates.h"
#include "tests/support/MemoryKeyValueStore.h"
#include "ui/cloud/AccountSection.h"
#include "ui/cloud/CloudUi.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Confirmation.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace velaro::test {

// The default server of the desks: an address that never answers.
inline const QString kDefaultServer = QStringLiteral("https://velaro.invalid");

struct CloudDesk {
    // `mode`: the device's choice, none for a first run.
    explicit CloudDesk(const QString& serverUrl, std::optional<QString> mode = QStringLiteral("local")) {
        session.update([&](CloudState& state) {
            state.serverUrl = serverUrl;
            state.modePreference = mode;
        });
        WorkspaceDocument local = createEmptyDocument();
        local.settings.onboarded = true;
        local.settings.userName = QStringLiteral("Io");
        local.settings.lastBackup = todayIso(systemClock());
        storage.setItem(MemoryStorageBridge::documentKey(std::nullopt), serializeDocument(local));
        cloud.bootSpaces();
        QTest::qWaitFor([this] { return store.ready(); });
        window = std::make_unique<MainWindow>(store, &cloud);
        window->show();
        window->activateWindow();
        QTest::qWaitForWindowExposed(window.get());
    }

    template <class W = QWidget> W* find(const QString& name) const { return window->findChild<W*>(name); }
    bool hasToast(const QString& text) const {
        return std::any_of(store.toasts().begin(), store.toasts().end(),
                           [&](const Toast& toast) { return toast.text == text; });
    }
    // The settings page with its account section, shown.
    AccountSection* settings() {
        // From another page, so that the settings page is a new one.
        store.navigate(Route::home());
        QTest::qWaitFor([this] { return !window->findChild<SettingsPage*>(); });
        store.navigate(Route::settings());
        QTest::qWaitFor([this] {
            auto* page = window->findChild<SettingsPage*>();
            return page && page->accountSection() && page->accountSection()->isVisible();
        });
        auto* page = window->findChild<SettingsPage*>();
        return page ? page->accountSection() : nullptr;
    }
    // Signs in through the operation (the screens under test come after it).
    bool login(const QString& email, const QString& password) {
        std::optional<std::optional<ServerError>> outcome;
        cloud.login(email, password, [&](const std::optional<ServerError>& error) { outcome = error; });
        return QTest::qWaitFor([&] { return outcome.has_value(); }) && !*outcome;
    }
    bool open(const QString& target) {
        std::optional<bool> opened;
        cloud.openSpace(target, std::nullopt, [&](bool result) { opened = result; });
        return QTest::qWaitFor([&] { return opened.has_value(); }) && *opened;
    }

    MemoryKeyValueStore values;
    QObject context;
    EventLoopScheduler scheduler{&context};
    CloudSession session{values, kDefaultServer};
    ApiClient api{session, scheduler};
    MemoryStorageBridge storage;
    AppStore store{storage, systemClock(), scheduler};
    WebSocketSyncServer syncServer{api};
    SyncEngine sync{store, session, syncServer, scheduler};
    CloudService cloud{store, session, api, sync};
    std::unique_ptr<MainWindow> window;
};

// Types into a field as a person does: a click into it, then the keys.
inline void typeInto(QLineEdit* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Clicks the confirm (or cancel) button of the confirmation that is pending in `window`.
inline void answerConfirmation(QWidget* window, bool yes) {
    QTest::qWaitFor([] { return Confirmation::instance().pending().has_value(); });
    auto* button =
        window->findChild<Button*>(yes ? QStringLiteral("confirmationConfirm") : QStringLiteral("confirmationCancel"));
    QTest::qWaitFor([button] { return button && button->isVisible(); });
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace velaro::test
