#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <string_view>

namespace velaro {

// A streaming JSON writer into UTF-8, producing the same text as a browser's JSON.stringify: compact, or
// indented by a number of blanks. Strings are escaped as JSON.stringify does (lone surrogates as \uXXXX);
// numbers use the shortest text that reads back to the same double, integers without a fraction.
class JsonWriter {
public:
    explicit JsonWriter(int indent = 0, qsizetype reserve = 0);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    void key(QStringView name);

    void value(QStringView text);
    void value(const QString& text) { value(QStringView(text)); }
    void value(std::string_view utf8Text); // valid UTF-8
    void value(bool b);
    void value(double number);
    void value(qint64 number);
    void value(int number) { value(qint64(number)); }
    void null();
    void value(const QJsonValue& json);

    const QByteArray& bytes() const { return m_out; }
    QByteArray take() { return std::move(m_out); }

private:
    void beforeValue();
    template <class Name> void writeKey(Name name);
    void newlineAndIndent();
    void writeEscaped(QStringView text);
    void writeEscaped(std::string_view utf8);

    QByteArray m_out;
    int m_indent;
    int m_depth = 0;
    bool m_first = true;     // no element written yet in the current container
    bool m_afterKey = false; // a key was written and awaits its value
};

} // namespace velaro
