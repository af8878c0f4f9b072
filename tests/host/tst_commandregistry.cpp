/*
 * Checks the command registry from outside: tests register small handlers, call them by name with
 * a JSON object and compare the value or the Italian error text that comes back. Argument tests
 * share one probe command whose handler echoes what it read and bumps a counter owned by the test,
 * so a refusal can be told apart from a handler that ran. The remaining tests register their own
 * handlers to cover a returned failure, a thrown exception and a name added twice. Each test
 * builds a fresh registry, so nothing carries over between them.
 */
#include "host/CommandRegistry.h"

#include <QJsonObject>
#include <QtTest>

#include <stdexcept>

using namespace velaro;

class TestCommandRegistry : public QObject {
    Q_OBJECT

private:
    // One command with an argument of every kind; the handler echoes what it read and counts calls.
    CommandRegistry probeRegistry(int& calls) {
        // The handler keeps a reference to the caller's counter, so that counter has to outlive
        // the returned registry. Tests declare it first for this reason.
        CommandRegistry registry;
        registry.add(QStringLiteral("probe"),
                     {{QStringLiteral("json"), ArgKind::Text},
                      {QStringLiteral("slot"), ArgKind::OptionalText},
                      {QStringLiteral("reveal"), ArgKind::Boolean}},
                     [&calls](const CommandArgs& args) -> CommandResult {
                         ++calls;
                         // An absent slot and a null slot both arrive here as an empty optional
                         // and are echoed as JSON null. That is why the rows for these two cases
                         // expect the same "slot" in the result.
                         const std::optional<QString> slot = args.optionalText(QStringLiteral("slot"));
                         return QJsonValue(QJsonObject{
                             {QStringLiteral("json"), args.text(QStringLiteral("json"))},
                             {QStringLiteral("slot"), slot ? QJsonValue(*slot) : QJsonValue()},
                             {QStringLiteral("reveal"), args.boolean(QStringLiteral("reveal"))},
                         });
                     });
        return registry;
    }

private Q_SLOTS:
    void unknownCommandIsRefused() {
        int calls = 0;
        const CommandRegistry registry = probeRegistry(calls);
        const CommandResult result = registry.call(QStringLiteral("foo"), {});
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), QStringLiteral("comando sconosciuto: foo"));
        // The counter still being zero shows that an unknown name does not fall through to the one
        // registered handler.
        QCOMPARE(calls, 0);
    }

    void argumentsAreReadAsDeclared_data() {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QJsonObject>("seen");

        // With nothing missing, the echo must equal the input, so the same object serves as
        // arguments and as expected result.
        const QJsonObject full{{"json", "{}"}, {"slot", "ws-1"}, {"reveal", true}};
        QTest::newRow("every argument given") << full << QString() << full;
        QTest::newRow("optional text absent") << QJsonObject{{"json", "{}"}, {"reveal", false}} << QString()
                                              << QJsonObject{{"json", "{}"}, {"slot", QJsonValue()}, {"reveal", false}};
        QTest::newRow("optional text null")
            << QJsonObject{{"json", "x"}, {"slot", QJsonValue()}, {"reveal", false}} << QString()
            << QJsonObject{{"json", "x"}, {"slot", QJsonValue()}, {"reveal", false}};
        QTest::newRow("undeclared argument ignored")
            << QJsonObject{{"json", ""}, {"reveal", true}, {"extra", 5}} << QString()
            << QJsonObject{{"json", ""}, {"slot", QJsonValue()}, {"reveal", true}};

        // A required argument that is absent is reported as "mancante", while one present with the
        // wrong type, null included, is "non valido". The next row pins that difference for the
        // same argument.
        QTest::newRow("text missing") << QJsonObject{{"reveal", true}}
                                      << "argomento `json` del comando `probe` mancante: atteso un testo"
                                      << QJsonObject();
        QTest::newRow("text null") << QJsonObject{{"json", QJsonValue()}, {"reveal", true}}
                                   << "argomento `json` del comando `probe` non valido: atteso un testo"
                                   << QJsonObject();
        QTest::newRow("text is a number")
            << QJsonObject{{"json", 12}, {"reveal", true}}
            << "argomento `json` del comando `probe` non valido: atteso un testo" << QJsonObject();
        // For an optional text the message ends in "o null", because null is accepted there and
        // refused for a required text.
        QTest::newRow("optional text is an object")
            << QJsonObject{{"json", "{}"}, {"slot", QJsonObject()}, {"reveal", true}}
            << "argomento `slot` del comando `probe` non valido: atteso un testo o null" << QJsonObject();
        QTest::newRow("boolean missing") << QJsonObject{{"json", "{}"}}
                                         << "argomento `reveal` del comando `probe` mancante: atteso un booleano"
                                         << QJsonObject();
        QTest::newRow("boolean given as text")
            << QJsonObject{{"json", "{}"}, {"reveal", "true"}}
            << "argomento `reveal` del comando `probe` non valido: atteso un booleano" << QJsonObject();
        // Values are not converted: neither the text "true" nor the number 1 passes for a boolean.
        QTest::newRow("boolean given as number")
            << QJsonObject{{"json", "{}"}, {"reveal", 1}}
            << "argomento `reveal` del comando `probe` non valido: atteso un booleano" << QJsonObject();
    }

    void argumentsAreReadAsDeclared() {
        QFETCH(QJsonObject, args);
        QFETCH(QString, error);
        QFETCH(QJsonObject, seen);

        int calls = 0;
        const CommandRegistry registry = probeRegistry(calls);
        const CommandResult result = registry.call(QStringLiteral("probe"), args);
        // An empty error column marks a row that must succeed. In those rows "seen" is compared;
        // in the others it is just a filler.
        if (error.isEmpty()) {
            // The message argument can be evaluated even when the check passes, so error() is
            // asked for only on a failed result.
            QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error()));
            QCOMPARE(calls, 1);
            QCOMPARE(result.value().toObject(), seen);
        } else {
            QVERIFY(!result.ok());
            QCOMPARE(result.error(), error);
            // Arguments are checked before the handler starts, so a refused call must leave the
            // counter at zero.
            QCOMPARE(calls, 0);
        }
    }

    void handlerFailureComesBackAsText() {
        CommandRegistry registry;
        QVERIFY(registry.add(QStringLiteral("fails"), {}, [](const CommandArgs&) -> CommandResult {
            // A failure returned by the handler reaches the caller word for word, without the
            // "errore interno" prefix that a thrown exception gets.
            return Failure{QStringLiteral("Permission denied (os error 13)")};
        }));
        const CommandResult result = registry.call(QStringLiteral("fails"), {});
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), QStringLiteral("Permission denied (os error 13)"));
    }

    void throwingHandlerIsContained_data() {
        QTest::addColumn<bool>("standardException");
        QTest::addColumn<QString>("error");
        QTest::newRow("std::exception") << true << "errore interno del comando `throws`: disco esploso";
        QTest::newRow("anything else") << false << "errore interno del comando `throws`";
    }

    void throwingHandlerIsContained() {
        QFETCH(bool, standardException);
        QFETCH(QString, error);

        CommandRegistry registry;
        QVERIFY(registry.add(QStringLiteral("throws"), {}, [standardException](const CommandArgs&) -> CommandResult {
            if (standardException) {
                throw std::runtime_error("disco esploso");
            }
            // An int does not derive from std::exception and carries no message, so the expected
            // error stops after the command name.
            throw 42;
        }));
        QVERIFY(registry.add(QStringLiteral("answers"), {},
                             [](const CommandArgs&) -> CommandResult { return QJsonValue(QStringLiteral("ok")); }));

        const CommandResult thrown = registry.call(QStringLiteral("throws"), {});
        QVERIFY(!thrown.ok());
        QCOMPARE(thrown.error(), error);
        // The registry keeps serving after a handler blew up.
        const CommandResult next = registry.call(QStringLiteral("answers"), {});
        QVERIFY(next.ok());
        QCOMPARE(next.value().toString(), QStringLiteral("ok"));
    }

    void nameIsRegisteredOnce() {
        CommandRegistry registry;
        QVERIFY(registry.add(QStringLiteral("twice"), {},
                             [](const CommandArgs&) -> CommandResult { return QJsonValue(1); }));
        // The second add must report false and leave the first handler in place: the call below
        // answers 1, not 2.
        QVERIFY(!registry.add(QStringLiteral("twice"), {},
                              [](const CommandArgs&) -> CommandResult { return QJsonValue(2); }));
        QCOMPARE(registry.names(), QStringList{QStringLiteral("twice")});
        QCOMPARE(registry.call(QStringLiteral("twice"), {}).value(), QJsonValue(1));
    }
};

QTEST_GUILESS_MAIN(TestCommandRegistry)
#include "tst_commandregistry.moc"
