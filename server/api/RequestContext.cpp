/*
 * Parses a request body once and cleans its texts before a handler sees them. The constructor
 * hands the parsed object to cleanObject(), which calls cleanValue() for each member and is called
 * back by it for nested objects, so keys and values at any depth pass through cleanText(). One
 * refused character anywhere drops the whole body and sets the flag instead.
 */
#include "server/api/RequestContext.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace velaro::server {

namespace {

bool isRefusedControl(QChar c) {
    return c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r';
}

// Lone surrogates become U+FFFD, so that both databases store the text alike (each would replace them its own
// way); false when the text holds a refused control character.
bool cleanText(QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isRefusedControl(c))
            return false;
        // A proper pair is stepped over as one character; any other surrogate, high or low, is
        // replaced. Without the skip, the low half of a good pair would be taken for a lone one.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return true;
}

bool cleanValue(QJsonValue& value);

bool cleanObject(QJsonObject& object) {
    // Built anew because cleaning can change a key. Two keys that become equal collapse into one,
    // and the later one wins.
    QJsonObject cleaned;
    for (auto it = object.begin(); it != object.end(); ++it) {
        QString key = it.key();
        QJsonValue member = it.value();
        if (!cleanText(key) || !cleanValue(member))
            return false;
        cleaned.insert(key, member);
    }
    object = std::move(cleaned);
    return true;
}

bool cleanValue(QJsonValue& value) {
    if (value.isString()) {
        QString text = value.toString();
        if (!cleanText(text))
            return false;
        value = text;
    } else if (value.isObject()) {
        QJsonObject object = value.toObject();
        if (!cleanObject(object))
            return false;
        value = object;
    } else if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            QJsonValue item = array.at(i);
            if (!cleanValue(item))
                return false;
            array.replace(i, item);
        }
        value = array;
    }
    return true;
}

} // namespace

RequestContext::RequestContext(const QByteArray& body, QString clientAddress)
    : m_clientAddress(std::move(clientAddress)) {
    if (body.trimmed().isEmpty()) {
        m_json = QJsonObject();
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // m_json stays empty with the flag unset, so broken JSON and a top-level array can be told
    // from a refused character.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    QJsonObject object = document.object();
    m_controlCharacters = !cleanObject(object);
    if (!m_controlCharacters)
        m_json = std::move(object);
}

QString textField(const QJsonObject& body, const char* key) {
    // toString() gives an empty string for a number, an object or an absent member, so callers
    // cannot tell these from "".
    return body.value(QLatin1StringView(key)).toString();
}

bool hasControlCharacters(QStringView text) {
    return std::any_of(text.begin(), text.end(), isRefusedControl);
}

} // namespace velaro::server
