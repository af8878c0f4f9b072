/*
 * Builds JSON text in one growing byte buffer, from single calls or from a whole QJsonValue walked
 * recursively. Each value first passes through beforeValue, which uses the depth and two flags to
 * decide on a comma and a line break; only then is its text appended. Strings go through one of
 * two writeEscaped overloads, for UTF-16 and UTF-8, which enlarge the buffer to the worst case,
 * write through a raw pointer and cut the rest off. Callers must pair each begin with its end and
 * give each key exactly one value.
 */
#include "core/json/JsonWriter.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velaro {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Most text is runs of printable ASCII that JSON writes as they are: such a run is checked and copied eight UTF-16
// units at a time (SSE2, part of every x86-64 processor), one unit at a time elsewhere.
constexpr qsizetype kPlainRun = 8;

#if defined(__SSE2__)
// Reads eight units, so the caller must have that many left. A unit passes when no bit from 0x80
// up is set, it is above 0x1F, and it is neither quote nor backslash. The comparison with 0x1F is
// signed, which does no harm: units from 0x8000 up look negative but already fail the ASCII test.
// The mask holds two bits per unit, so 0xFFFF means all eight passed.
bool isPlainRun(const char16_t* p) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128());
    const __m128i printable = _mm_cmpgt_epi16(units, _mm_set1_epi16(0x1F));
    const __m128i special =
        _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('"')), _mm_cmpeq_epi16(units, _mm_set1_epi16('\\')));
    return _mm_movemask_epi8(_mm_andnot_si128(special, _mm_and_si128(ascii, printable))) == 0xFFFF;
}

// Valid only after isPlainRun: units below 0x80 narrow to one byte each without saturating. The
// pack yields the eight bytes twice, and only the lower half is stored.
char* copyPlainRun(const char16_t* p, char* out) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
    return out + kPlainRun;
}
#else
bool isPlainRun(const char16_t* p) {
    return std::all_of(p, p + kPlainRun, [](char16_t c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; });
}

char* copyPlainRun(const char16_t* p, char* out) {
    return std::copy(p, p + kPlainRun, out);
}
#endif

// The escape JSON.stringify writes for a quote, a backslash or a control character.
char* writeAsciiEscape(unsigned c, char* out) {
    *out++ = '\\';
    switch (c) {
    case '"':
        *out++ = '"';
        break;
    case '\\':
        *out++ = '\\';
        break;
    case '\b':
        *out++ = 'b';
        break;
    case '\f':
        *out++ = 'f';
        break;
    case '\n':
        *out++ = 'n';
        break;
    case '\r':
        *out++ = 'r';
        break;
    case '\t':
        *out++ = 't';
        break;
    default:
        *out++ = 'u';
        *out++ = '0';
        *out++ = '0';
        *out++ = kHex[c >> 4];
        *out++ = kHex[c & 0xF];
    }
    return out;
}

bool needsEscape(char c) {
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // for control characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || c == '"' || c == '\\';
}

// The first byte of the UTF-8 text that JSON escapes, or the end: sixteen bytes at a time where SSE2 is there.
const char* firstToEscape(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    // Full blocks only, so no byte past the end is read; the remaining 0 to 15 bytes are left to
    // the plain search below.
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(bytes, space), space); // bytes <= 0x20
        const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash));
        // The blank itself is plain: it passes the control test, so it is taken out again.
        const __m128i escaped = _mm_andnot_si128(_mm_cmpeq_epi8(bytes, space), _mm_or_si128(control, special));
        // Bit i of the mask stands for byte i, so the lowest set bit is the first byte to escape.
        // The count of trailing zeros is undefined for 0, hence the test first.
        if (const int mask = _mm_movemask_epi8(escaped)) {
            return p + __builtin_ctz(unsigned(mask));
        }
    }
#endif
    return std::find_if(p, end, needsEscape);
}

// JSON.stringify writes exponents as "e+21" / "e-7": std::to_chars pads them to two digits.
qsizetype normaliseExponent(char* begin, qsizetype length) {
    // Text in fixed form has no exponent and keeps its length. For "1e-07", digits points at "07"
    // and firstNonZero at "7"; moving the tail down one byte gives "1e-7", and the length drops
    // from 5 to 4.
    char* e = static_cast<char*>(std::memchr(begin, 'e', size_t(length)));
    if (!e) {
        return length;
    }
    char* end = begin + length;
    char* digits = e + 1;
    if (*digits == '-' || *digits == '+') {
        ++digits;
    }
    char* firstNonZero = digits;
    // Stopping one short of the end keeps at least one digit, even if the exponent is all zeros.
    while (firstNonZero < end - 1 && *firstNonZero == '0') {
        ++firstNonZero;
    }
    std::memmove(digits, firstNonZero, size_t(end - firstNonZero));
    return length - (firstNonZero - digits);
}

} // namespace

JsonWriter::JsonWriter(int indent, qsizetype reserve) : m_indent(indent) {
    if (reserve > 0) {
        m_out.reserve(reserve);
    }
}

void JsonWriter::newlineAndIndent() {
    if (m_indent <= 0) {
        return;
    }
    m_out.append('\n');
    // With an indent of 2, an element at depth 3 starts after six blanks.
    m_out.append(qsizetype(m_depth) * m_indent, ' ');
}

void JsonWriter::beforeValue() {
    // The value of a key stays on the key's line: writeKey has already written the comma and the
    // indentation, so only the flag is cleared.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // The outermost value has no siblings and starts the text, so it gets neither comma nor line
    // break.
    if (m_depth == 0) {
        return;
    }
    if (!m_first) {
        m_out.append(',');
    }
    newlineAndIndent();
    m_first = false;
}

void JsonWriter::beginObject() {
    beforeValue();
    m_out.append('{');
    ++m_depth;
    m_first = true;
}

void JsonWriter::endObject() {
    // The depth drops before the line break, so that the closing bracket lines up with the line
    // that opened the container. An empty container gets no break and comes out as {} even when
    // indenting.
    --m_depth;
    if (!m_first) {
        newlineAndIndent();
    }
    m_out.append('}');
    // There is one m_first for all levels rather than a stack. The container just closed is itself
    // an element of its parent, so the parent is no longer empty and the next sibling needs a
    // comma.
    m_first = false;
}

void JsonWriter::beginArray() {
    beforeValue();
    m_out.append('[');
    ++m_depth;
    m_first = true;
}

void JsonWriter::endArray() {
    --m_depth;
    if (!m_first) {
        newlineAndIndent();
    }
    m_out.append(']');
    m_first = false;
}

// Takes the place of beforeValue for object members and leaves m_afterKey set, so that the value
// which follows adds no separator of its own.
template <class Name> void JsonWriter::writeKey(Name name) {
    if (!m_first) {
        m_out.append(',');
    }
    newlineAndIndent();
    m_first = false;
    writeEscaped(name);
    m_out.append(m_indent > 0 ? ": " : ":");
    m_afterKey = true;
}

void JsonWriter::key(std::string_view name) {
    writeKey(name);
}
void JsonWriter::key(QStringView name) {
    writeKey(name);
}

void JsonWriter::value(QStringView text) {
    beforeValue();
    writeEscaped(text);
}

void JsonWriter::value(std::string_view utf8Text) {
    beforeValue();
    writeEscaped(utf8Text);
}

void JsonWriter::value(bool b) {
    beforeValue();
    m_out.append(b ? "true" : "false");
}

void JsonWriter::null() {
    beforeValue();
    m_out.append("null");
}

void JsonWriter::value(qint64 number) {
    beforeValue();
    // The longest qint64, the lowest negative one, takes 20 characters; to_chars adds no
    // terminator, so the length comes from the returned pointer.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    m_out.append(buffer, result.ptr - buffer);
}

void JsonWriter::value(double number) {
    // This branch and the next hand over to methods that call beforeValue themselves. Calling it
    // before them would write a second comma between array elements.
    if (!std::isfinite(number)) {
        null(); // as JSON.stringify does
        return;
    }
    // The bound lies just below 2^53, so whole numbers here are exact and fit a qint64.
    if (number == std::trunc(number) && std::fabs(number) < 9.0e15) {
        value(qint64(number)); // also turns -0 into 0
        return;
    }
    beforeValue();
    char buffer[40];
    if (std::fabs(number) < 1e21 && number == std::trunc(number)) {
        // A large integer: JSON.stringify writes its shortest digits padded with zeros (2^64 is
        // "18446744073709552000"), where the fixed form would spell out every binary digit.
        const auto scientific = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
        const std::string_view text(buffer, size_t(scientific.ptr - buffer));
        const size_t e = text.find('e');
        const int exponent = std::atoi(text.data() + e + 1);
        qsizetype digits = 0;
        for (char c : text.substr(0, e)) {
            // The point is dropped, and a minus sign is copied but not counted as a digit.
            if (c != '.') {
                m_out.append(c);
                digits += c >= '0' && c <= '9' ? 1 : 0;
            }
        }
        m_out.append(qsizetype(exponent) + 1 - digits, '0');
        return;
    }
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    m_out.append(buffer, normaliseExponent(buffer, result.ptr - buffer));
}

void JsonWriter::value(const QJsonValue& json) {
    switch (json.type()) {
    case QJsonValue::Null:
    // Undefined is written as null too, so a key or an array position is never left without a
    // value.
    case QJsonValue::Undefined:
        null();
        break;
    case QJsonValue::Bool:
        value(json.toBool());
        break;
    case QJsonValue::Double:
        value(json.toDouble());
        break;
    case QJsonValue::String:
        value(json.toString());
        break;
    case QJsonValue::Array: {
        beginArray();
        const QJsonArray array = json.toArray();
        for (const QJsonValue& element : array) {
            value(element);
        }
        endArray();
        break;
    }
    case QJsonValue::Object: {
        beginObject();
        const QJsonObject object = json.toObject();
        // Members come out in QJsonObject's own order, sorted by key, not in the order of
        // insertion.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            key(QStringView(it.key()));
            value(it.value());
        }
        endObject();
        break;
    }
    }
}

void JsonWriter::writeEscaped(QStringView text) {
    const qsizetype start = m_out.size();
    // Worst case: six bytes per UTF-16 unit (\u00XX), plus the quotes.
    const qsizetype worst = start + text.size() * 6 + 2;
    // Growing to at least double the capacity keeps a long series of short strings from
    // reallocating the buffer each time.
    if (m_out.capacity() < worst) {
        m_out.reserve(std::max(worst, m_out.capacity() * 2));
    }
    // The buffer is made long enough for the worst case so that the loop can write without bounds
    // checks. The pointer is taken after this, since growing may move the data.
    m_out.resize(worst);
    char* out = m_out.data() + start;
    *out++ = '"';
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    while (p < end) {
        // When a run fails, one unit is handled below and the test is tried again from the next
        // one.
        if (end - p >= kPlainRun && isPlainRun(p)) {
            out = copyPlainRun(p, out);
            p += kPlainRun;
            continue;
        }
        const char16_t c = *p++;
        if (c < 0x80) {
            if (!needsEscape(char(c))) {
                *out++ = char(c);
            } else {
                out = writeAsciiEscape(c, out);
            }
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            // Two units become four bytes: D83D DE00 is U+1F600, written as F0 9F 98 80.
            const char32_t cp = QChar::surrogateToUcs4(c, *p++);
            *out++ = char(0xF0 | (cp >> 18));
            *out++ = char(0x80 | ((cp >> 12) & 0x3F));
            *out++ = char(0x80 | ((cp >> 6) & 0x3F));
            *out++ = char(0x80 | (cp & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            *out++ = '\\';
            *out++ = 'u';
            *out++ = kHex[(c >> 12) & 0xF];
            *out++ = kHex[(c >> 8) & 0xF];
            *out++ = kHex[(c >> 4) & 0xF];
            *out++ = kHex[c & 0xF];
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    *out++ = '"';
    // Cuts the unused part of the worst case, so that the next append follows the closing quote
    // directly.
    m_out.resize(out - m_out.constData());
}

// Valid UTF-8 is written as it is, but for the escapes above; no UTF-8 text holds a surrogate.
void JsonWriter::writeEscaped(std::string_view utf8) {
    const qsizetype start = m_out.size();
    const qsizetype worst = start + qsizetype(utf8.size()) * 6 + 2;
    if (m_out.capacity() < worst) {
        m_out.reserve(std::max(worst, m_out.capacity() * 2));
    }
    m_out.resize(worst);
    char* out = m_out.data() + start;
    *out++ = '"';
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        // Copies up to the next byte that needs an escape, writes the escape, and goes on after
        // it; multi-byte characters are copied whole, as none of their bytes needs one.
        const char* plain = firstToEscape(p, end);
        std::memcpy(out, p, size_t(plain - p));
        out += plain - p;
        if (plain == end) {
            break;
        }
        out = writeAsciiEscape(static_cast<unsigned char>(*plain), out);
        p = plain + 1;
    }
    *out++ = '"';
    m_out.resize(out - m_out.constData());
}

} // namespace velaro
