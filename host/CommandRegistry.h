#pragma once

#include "host/Result.h"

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

// Named commands with named JSON arguments, answering a JSON value or an error text. Calls with an
// unknown name or unreadable arguments are refused before any handler runs.
class CommandRegistry {
public:
    // False, leaving the registered command in place, when the name is taken.
    bool add(const QString& name, QList<ArgSpec> args, CommandHandler handler);

    // Never throws: a handler's exception becomes an error text.
    CommandResult call(const QString& name, const QJsonObject& args) const;

    QStringList names() const;

private:
    struct Command {
        QList<ArgSpec> args;
        CommandHandler handler;
    };

    QHash<QString, Command> m_commands;
};

} // namespace velaro
