/*
 * Keeps a table of named commands and runs them on JSON arguments. Both public call forms go
 * through one shared path: look the name up, check the arguments against the command's declared
 * list, then run the handler inside a try block. Handlers receive a CommandArgs built from the
 * checked object, not the caller's raw one, so a member the command did not declare never reaches
 * them. Refusals and exceptions come back as a Failure with an Italian message.
 */
#include "host/CommandRegistry.h"

#include <exception>

namespace velaro {

namespace {

// A missing member arrives here as an undefined value, which is distinct from JSON null;
// OptionalText alone accepts either.
bool matches(ArgKind kind, const QJsonValue& value) {
    switch (kind) {
    case ArgKind::Text:
        return value.isString();
    case ArgKind::OptionalText:
        return value.isString() || value.isNull() || value.isUndefined();
    case ArgKind::Boolean:
        return value.isBool();
    }
    return false;
}

QString expected(ArgKind kind) {
    switch (kind) {
    case ArgKind::Text:
        return QStringLiteral("un testo");
    case ArgKind::OptionalText:
        return QStringLiteral("un testo o null");
    case ArgKind::Boolean:
        return QStringLiteral("un booleano");
    }
    return {};
}

// The declared arguments of the call, or the message refusing it. Undeclared members are dropped.
Result<QJsonObject> checkArguments(const QString& command, const QList<ArgSpec>& specs, const QJsonObject& args) {
    QJsonObject checked;
    for (const ArgSpec& spec : specs) {
        const QJsonValue value = args.value(spec.name);
        // Tested before the kind so that an absent argument is reported as missing; a required one
        // sent as null passes this test and is refused below as invalid.
        if (value.isUndefined() && spec.kind != ArgKind::OptionalText) {
            return Failure{QStringLiteral("argomento `%1` del comando `%2` mancante: atteso %3")
                               .arg(spec.name, command, expected(spec.kind))};
        }
        if (!matches(spec.kind, value)) {
            return Failure{QStringLiteral("argomento `%1` del comando `%2` non valido: atteso %3")
                               .arg(spec.name, command, expected(spec.kind))};
        }
        // An absent optional argument stays absent, while an explicit null is copied; optionalText
        // answers nullopt for both.
        if (!value.isUndefined()) {
            checked.insert(spec.name, value);
        }
    }
    return checked;
}

} // namespace

// Gives an empty string when the name is undeclared or its value is null, so an OptionalText needs
// optionalText to tell null from "".
QString CommandArgs::text(const QString& name) const {
    return m_values.value(name).toString();
}

std::optional<QString> CommandArgs::optionalText(const QString& name) const {
    const QJsonValue value = m_values.value(name);
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString();
}

bool CommandArgs::boolean(const QString& name) const {
    return m_values.value(name).toBool();
}

bool CommandRegistry::add(const QString& name, QList<ArgSpec> args, CommandHandler handler) {
    // QHash::insert would replace an existing entry, so the name is tested first. Both command
    // forms share this table, hence one name cannot serve both.
    if (m_commands.contains(name)) {
        return false;
    }
    m_commands.insert(name, Command{std::move(args), std::move(handler), {}});
    return true;
}

bool CommandRegistry::addBytes(const QString& name, QList<ArgSpec> args, ByteCommandHandler handler) {
    if (m_commands.contains(name)) {
        return false;
    }
    m_commands.insert(name, Command{std::move(args), {}, std::move(handler)});
    return true;
}

template <class R>
R CommandRegistry::guarded(const QString& name, const QJsonObject& args, bool bytes,
                           const std::function<R(const Command&, const CommandArgs&)>& run) const {
    const auto found = m_commands.constFind(name);
    // A command is called in its own form only: a document command takes no JSON text, and the other way round.
    if (found == m_commands.cend() || bool(found->bytesHandler) != bytes) {
        return Failure{QStringLiteral("comando sconosciuto: %1").arg(name)};
    }
    const Result<QJsonObject> checked = checkArguments(name, found->args, args);
    if (!checked.ok()) {
        return checked.failure();
    }
    // A throwing handler must not take the host down with it.
    try {
        return run(*found, CommandArgs(checked.value()));
    } catch (const std::exception& error) {
        // The two-argument arg() substitutes in a single pass, so a "%1" inside the exception's
        // text is left as it is.
        return Failure{
            QStringLiteral("errore interno del comando `%1`: %2").arg(name, QString::fromUtf8(error.what()))};
    } catch (...) {
        return Failure{QStringLiteral("errore interno del comando `%1`").arg(name)};
    }
}

CommandResult CommandRegistry::call(const QString& name, const QJsonObject& args) const {
    return guarded<CommandResult>(
        name, args, false, [](const Command& command, const CommandArgs& checked) { return command.handler(checked); });
}

ByteCommandResult CommandRegistry::callBytes(const QString& name, const QJsonObject& args,
                                             const QByteArray& body) const {
    // Capturing the body by reference is enough, because guarded runs the lambda before it
    // returns.
    return guarded<ByteCommandResult>(name, args, true, [&body](const Command& command, const CommandArgs& checked) {
        return command.bytesHandler(checked, body);
    });
}

QStringList CommandRegistry::names() const {
    QStringList names = m_commands.keys();
    // QHash gives its keys in no defined order; sorting makes the list repeatable.
    names.sort();
    return names;
}

} // namespace velaro
