#pragma once

#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

namespace velaro {

// A text that may be JSON null, in the 24 bytes of a QString rather than the 32 of std::optional<QString>: null is
// a null QString, and every text stored, an empty one included, is kept as a non-null QString, so "" and null stay
// apart as they do in the file. It reads like std::optional<QString>; nothing hands out a mutable QString, since
// assigning a null one through it would turn the text into null.
class NullableText {
public:
    NullableText() = default;
    NullableText(std::nullopt_t) {}
    NullableText(const QString& text) : m_text(nonNull(text)) {}
    NullableText(QString&& text) : m_text(nonNull(std::move(text))) {}
    NullableText(const std::optional<QString>& text) : m_text(text ? nonNull(*text) : QString()) {}
    // Whatever converts to a QString (a literal, a view ...), as std::optional<QString> takes it.
    template <class Text>
    requires(std::is_convertible_v<Text, QString> && !std::is_same_v<std::remove_cvref_t<Text>, QString>)
        NullableText(Text&& text)
        : NullableText(QString(std::forward<Text>(text))) {}

    bool has_value() const { return !m_text.isNull(); }
    explicit operator bool() const { return has_value(); }
    // As with std::optional, only meaningful when has_value().
    const QString& operator*() const { return m_text; }
    const QString* operator->() const { return &m_text; }
    const QString& value() const {
        if (!has_value()) {
            throw std::bad_optional_access();
        }
        return m_text;
    }
    QString value_or(QString fallback) const { return has_value() ? m_text : std::move(fallback); }
    void reset() { m_text = QString(); }

    operator std::optional<QString>() const { return has_value() ? std::optional<QString>(m_text) : std::nullopt; }

    // Not QString's equality alone, which holds a null text equal to an empty one.
    friend bool operator==(const NullableText& a, const NullableText& b) {
        return a.has_value() == b.has_value() && a.m_text == b.m_text;
    }
    friend bool operator==(const NullableText& a, const QString& b) { return a.has_value() && a.m_text == b; }
    friend bool operator==(const NullableText& a, const std::optional<QString>& b) {
        return b ? a == *b : !a.has_value();
    }
    friend bool operator==(const NullableText& a, std::nullopt_t) { return !a.has_value(); }

private:
    // The shared empty text carries no allocation.
    static QString nonNull(QString text) { return text.isNull() ? QStringLiteral("") : std::move(text); }

    QString m_text; // null: none
};

static_assert(sizeof(NullableText) == sizeof(QString));

} // namespace velaro
