/*
 * Picks the stored form once, at construction, and records it in `m_utf16`, which both readers
 * check before interpreting the bytes.
 */
#include "core/document/CompactText.h"

#include <algorithm>

namespace velaro {

namespace {

bool holdsLoneSurrogate(QStringView text) {
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    while ((p = std::find_if(p, end, [](char16_t c) { return QChar::isSurrogate(c); })) != end) {
        // D83D DE00 is a pair and is stepped over whole; DE00 first, D83D before a letter, or D83D
        // at the end is lone. The end test must precede the read of p[1].
        if (!QChar::isHighSurrogate(*p) || p + 1 == end || !QChar::isLowSurrogate(p[1])) {
            return true;
        }
        p += 2;
    }
    return false;
}

} // namespace

CompactText::CompactText(QStringView text) {
    if (holdsLoneSurrogate(text)) {
        m_bytes = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
        m_utf16 = true;
    } else {
        m_bytes = text.toUtf8();
    }
}

CompactText CompactText::fromUtf8(std::string_view utf8) {
    CompactText text;
    // Copied, so the caller's buffer may be reused afterwards.
    text.m_bytes = QByteArray(utf8.data(), qsizetype(utf8.size()));
    return text;
}

QString CompactText::toString() const {
    if (m_utf16) {
        return QString(reinterpret_cast<const QChar*>(m_bytes.constData()),
                       m_bytes.size() / qsizetype(sizeof(char16_t)));
    }
    return QString::fromUtf8(m_bytes);
}

std::optional<std::string_view> CompactText::utf8() const {
    if (m_utf16) {
        return std::nullopt;
    }
    // Points into `m_bytes`: valid only while this text lives unchanged.
    return std::string_view(m_bytes.constData(), size_t(m_bytes.size()));
}

} // namespace velaro
