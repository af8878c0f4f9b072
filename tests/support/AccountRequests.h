#pragma once

#include <QJsonObject>
#include <QString>
#include <QTest>

namespace velaro::test {

// An account made on a server under test, with the password it was made with and its session token.
struct Account {
    QString id;
    QString name;
    QString email;
    QString password;
    QString token;
};

// Set-up requests shared by the in-process and the program-run servers of the tests. `call(method, path, body,
// token)` answers a reply with `status` and `json`; a failure fails the test.

// A new account with a unique email (`accountsMade` counts them per server).
template <class Call>
Account registerAccountThrough(Call&& call, int& accountsMade, const QString& name, const QString& password) {
    Account account;
    account.name = name;
    account.password = password;
    account.email = QStringLiteral("persona%1@example.com").arg(++accountsMade);
    const auto reply = call("POST", QStringLiteral("/api/auth/register"),
                            QJsonObject{{QStringLiteral("name"), name},
                                        {QStringLiteral("email"), account.email},
                                        {QStringLiteral("password"), password}},
                            QString());
    if (reply.status != 201) {
        QTest::qFail(qPrintable(QStringLiteral("registering %1 answered %2").arg(account.email).arg(reply.status)),
                     __FILE__, __LINE__);
    }
    account.token = reply.json.value(QStringLiteral("token")).toString();
    account.id = reply.json.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString();
    return account;
}

// A new team workspace of `owner`; its id.
template <class Call> QString createWorkspaceThrough(Call&& call, const Account& owner, const QString& name) {
    const auto reply =
        call("POST", QStringLiteral("/api/workspaces"), QJsonObject{{QStringLiteral("name"), name}}, owner.token);
    if (reply.status != 201) {
        QTest::qFail(qPrintable(QStringLiteral("creating a workspace answered %1").arg(reply.status)), __FILE__,
                     __LINE__);
    }
    return reply.json.value(QStringLiteral("workspace")).toObject().value(QStringLiteral("id")).toString();
}

} // namespace velaro::test
