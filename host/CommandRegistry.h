#pragma once

#include "host/Result.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace velaro {

enum class ArgKind {
    Text,         // a JSON string, required
    OptionalText, // a JSON string, null or absent
    Boolean,      // a JSON boolean, required
};

struct ArgSpec {
    QString name;
    ArgKind kind;
};

// The arguments of one call, already checked against the command's table, so reading a declared
// argument as its declared kind always succeeds.
class CommandArgs {
public:
    QString text(const QString& name) const;
    std::optional<QString> optionalText(const QString& name) const;
    bool boolean(const QString& name) const;

private:
    friend class CommandRegistry;
    explicit CommandArgs(QJsonObject checked) : m_values(std::move(checked)) {}

    QJsonObject m_values;
};

using CommandResult = Result<QJsonValue>;
using CommandHandler = std::function<CommandResult(const CommandArgs&)>;

// The answer of a command that carries a document: its JSON value, and the document's bytes when it gives one.
struct ByteAnswer {
    QJsonValue value;
    std::optional<QByteArray> body;
};
using ByteCommandResult = Result<ByteAnswer>;
// A handler given the document's bytes beside its JSON arguments (empty when the call carries none).
using ByteCommandHandler = std::function<ByteCommandResult(const CommandArgs&, const QByteArray& body)>;

// Named commands with named JSON arguments, answering a JSON value or an error text. Calls with an
// unknown name or unreadable arguments are refused before any handler runs.
class CommandRegistry {
public:
    // False, leaving the registered command in place, when the name is taken.
    bool add(const QString& name, QList<ArgSpec> args, CommandHandler handler);

    // Never throws: a handler's exception becomes an error text.
    CommandResult call(const QString& name, const QJsonObject& args) const;

    // Commands that carry a whole document: its UTF-8 bytes go to the handler and come back as they are, never
    // through JSON text (a workspace of tens of megabytes would be copied several times on the way).
    bool addBytes(const QString& name, QList<ArgSpec> args, ByteCommandHandler handler);
    ByteCommandResult callBytes(const QString& name, const QJsonObject& args, const QByteArray& body = {}) const;

    QStringList names() const;

private:
    struct Command {
        QList<ArgSpec> args;
        CommandHandler handler;          // a JSON command
        ByteCommandHandler bytesHandler; // or a command carrying a document
    };
    // Checks the call and runs `run` with its arguments, turning a handler's exception into an error text.
    template <class R>
    R guarded(const QString& name, const QJsonObject& args, bool bytes,
              const std::function<R(const Command&, const CommandArgs&)>& run) const;

    QHash<QString, Command> m_commands;
};

} // namespace velaro
