#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

namespace velaro {

// A long text of the document (a card's description, a note's content) kept as UTF-8 bytes: half the memory of a
// QString for the Latin texts people write, read from the file and written back to it without converting. It reads
// as a QString wherever one is wanted, each time decoding a copy, so it suits texts that are stored far more than
// they are looked at. A text holding a lone surrogate, which UTF-8 cannot carry, keeps its UTF-16 units instead;
// each text has one form, so equal texts compare equal as stored.
class CompactText {
public:
    CompactText() = default;
    CompactText(QStringView text);
    CompactText(const QString& text) : CompactText(QStringView(text)) {}
    CompactText(const char16_t* text) : CompactText(QStringView(text)) {}
    // Bytes that are valid UTF-8, as the JSON reader hands them over.
    static CompactText fromUtf8(std::string_view utf8);

    QString toString() const;
    operator QString() const { return toString(); }

    bool isEmpty() const { return m_bytes.isEmpty(); }
    // The bytes when the text is held as UTF-8; none when it holds a lone surrogate.
    std::optional<std::string_view> utf8() const;

    bool operator==(const CompactText&) const = default;
    friend bool operator==(const CompactText& a, const QString& b) { return a == CompactText(b); }

private:
    QByteArray m_bytes; // UTF-8, or the UTF-16 units when m_utf16
    bool m_utf16 = false;
};

} // namespace velaro
