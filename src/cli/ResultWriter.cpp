#include "cli/ResultWriter.h"

#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The most bytes one UTF-16 unit can become: an escape such as \u2028.
constexpr qsizetype MaxBytesPerUnit = 6;

const char Hex[] = "0123456789abcdef";

inline void hexByte(char*& out, char16_t c)
{
    *out++ = Hex[(c >> 4) & 0xF];
    *out++ = Hex[c & 0xF];
}

inline void hexUnit(char*& out, char16_t c)
{
    hexByte(out, c >> 8);
    hexByte(out, c);
}

// How each kind of output escapes. Each hook sees one UTF-16 unit of the
// given UTF-8 length; it returns true when it wrote the unit itself.
struct Plain
{
    static bool ascii(char16_t, char*&) { return false; }
    static bool twoBytes(char16_t, char*&) { return false; }
    static bool threeBytes(char16_t, char*&) { return false; }
    // Half of a surrogate pair has no UTF-8 form: '?', as QString::toUtf8() has it.
    static void loneSurrogate(char16_t, char*& out) { *out++ = '?'; }
};

// As terminalSafe(): C0, DEL, C1, U+2028 and U+2029 escaped, a backslash doubled.
struct Terminal : Plain
{
    static bool ascii(char16_t c, char*& out)
    {
        if (c >= 0x20 && c != u'\\' && c != 0x7F)
            return false;
        *out++ = '\\';
        switch (c) {
        case u'\\':
            *out++ = '\\';
            break;
        case u'\n':
            *out++ = 'n';
            break;
        case u'\t':
            *out++ = 't';
            break;
        case u'\r':
            *out++ = 'r';
            break;
        case 0x1B:
            *out++ = 'e';
            break;
        default:
            *out++ = 'x';
            hexByte(out, c);
        }
        return true;
    }
    static bool twoBytes(char16_t c, char*& out)
    {
        if (c > 0x9F)
            return false;
        *out++ = '\\';
        *out++ = 'x';
        hexByte(out, c);
        return true;
    }
    static bool threeBytes(char16_t c, char*& out)
    {
        if ((c | 1) != 0x2029)
            return false;
        *out++ = '\\';
        *out++ = 'u';
        hexUnit(out, c);
        return true;
    }
};

// As Qt's JSON writer: a quote and a backslash escaped, control characters
// below 0x20 by their short escape or as \u00XX, half a surrogate pair as \uXXXX.
struct Json : Plain
{
    static bool ascii(char16_t c, char*& out)
    {
        if (c >= 0x20 && c != u'"' && c != u'\\')
            return false;
        *out++ = '\\';
        switch (c) {
        case u'"':
        case u'\\':
            *out++ = char(c);
            break;
        case u'\b':
            *out++ = 'b';
            break;
        case u'\f':
            *out++ = 'f';
            break;
        case u'\n':
            *out++ = 'n';
            break;
        case u'\r':
            *out++ = 'r';
            break;
        case u'\t':
            *out++ = 't';
            break;
        default:
            *out++ = 'u';
            hexUnit(out, c);
        }
        return true;
    }
    static void loneSurrogate(char16_t c, char*& out)
    {
        *out++ = '\\';
        *out++ = 'u';
        hexUnit(out, c);
    }
};

// Inside a quoted CSV field: a quote doubled.
struct CsvQuoted : Plain
{
    static bool ascii(char16_t c, char*& out)
    {
        if (c != u'"')
            return false;
        *out++ = '"';
        *out++ = '"';
        return true;
    }
};

#ifdef __SSE2__
// Of the eight units in `v`, how many at the front are printable ASCII
// characters that no output escapes (not a backslash, not a quote); their
// bytes are written at `out` (8 bytes touched).
inline int plainAsciiPrefix(__m128i v, char* out)
{
    // Below 0x20 or above 0x7E (signed: every unit from 0x8000 on is below).
    const __m128i outside =
        _mm_or_si128(_mm_cmplt_epi16(v, _mm_set1_epi16(0x20)), _mm_cmpgt_epi16(v, _mm_set1_epi16(0x7E)));
    const __m128i quote = _mm_cmpeq_epi16(v, _mm_set1_epi16('"'));
    const __m128i backslash = _mm_cmpeq_epi16(v, _mm_set1_epi16('\\'));
    const unsigned other = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(outside, quote), backslash)));
    const int plain = other == 0 ? 8 : std::countr_zero(other) / 2;
    if (plain > 0)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
    return plain;
}

// Of the eight units at `p`, how many at the front need no care: each three
// UTF-8 bytes that no output escapes (most of a Chinese text), or else each
// printable ASCII as above. Their bytes are written at `out` (32 bytes touched).
inline int plainPrefix(const char16_t* p, char* out)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Below U+0800 (unsigned, by moving the range), half a surrogate pair, U+2028 or U+2029.
    const __m128i narrow =
        _mm_cmplt_epi16(_mm_xor_si128(v, _mm_set1_epi16(-0x8000)), _mm_set1_epi16(0x0800 - 0x8000));
    const __m128i surrogate =
        _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xF800))), _mm_set1_epi16(short(0xD800)));
    const __m128i separator = _mm_cmpeq_epi16(_mm_or_si128(v, _mm_set1_epi16(1)), _mm_set1_epi16(0x2029));
    const unsigned other =
        unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(narrow, surrogate), separator)));
    const int plain = other == 0 ? 8 : std::countr_zero(other) / 2;
    if (plain == 0)
        return plainAsciiPrefix(v, out);
    const __m128i low6 = _mm_set1_epi16(0x3F);
    const __m128i lead = _mm_or_si128(_mm_srli_epi16(v, 12), _mm_set1_epi16(0xE0));
    const __m128i middle = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 6), low6), _mm_set1_epi16(0x80));
    const __m128i last = _mm_or_si128(_mm_and_si128(v, low6), _mm_set1_epi16(0x80));
    // Per unit a 32-bit lane of its three bytes and a zero byte.
    const __m128i firstTwo = _mm_or_si128(lead, _mm_slli_epi16(middle, 8));
    const __m128i units[2] = {_mm_unpacklo_epi16(firstTwo, last), _mm_unpackhi_epi16(firstTwo, last)};
    // Each 64-bit half then holds the six bytes of its two units, stored
    // overlapping the next one's place. The bytes of the units past the
    // plain ones are written over later.
    const __m128i keepFirst = _mm_set1_epi64x(0x0000000000FFFFFF);
    const __m128i keepSecond = _mm_set1_epi64x(0x0000FFFFFF000000);
    for (const __m128i& four : units) {
        const __m128i packed =
            _mm_or_si128(_mm_and_si128(four, keepFirst), _mm_and_si128(_mm_srli_epi64(four, 8), keepSecond));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 6), _mm_unpackhi_epi64(packed, packed));
        out += 12;
    }
    return plain;
}
#endif

} // namespace

ResultWriter::ResultWriter(QIODevice& device) : m_device(device), m_block(new char[BlockSize]) {}

ResultWriter::~ResultWriter()
{
    flush();
}

bool ResultWriter::flush()
{
    if (m_used > 0 && !m_failed) {
        m_failed = m_device.write(m_block.get(), m_used) != m_used;
        if (!m_failed)
            m_delivered += m_used;
    }
    m_used = 0;
    return !m_failed;
}

void ResultWriter::makeRoom(qsizetype bytes)
{
    if (BlockSize - m_used < bytes)
        flush();
}

// One pass per text: each UTF-16 unit is checked for what the output escapes
// and encoded as UTF-8 in the same step, a chunk at a time, the chunk as long
// as the block's room holds in the worst case.
template <typename Escape> void ResultWriter::encode(QStringView text)
{
    if (m_failed)
        return;
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        if (BlockSize - m_used < 2 * MaxBytesPerUnit)
            flush();
        const qsizetype units = std::min<qsizetype>(end - p, (BlockSize - m_used) / MaxBytesPerUnit);
        // A surrogate pair may take one unit past the chunk: 4 bytes for 2 units, within the room.
        const char16_t* const chunkEnd = p + units;
        char* out = m_block.get() + m_used;
        while (p < chunkEnd) {
#ifdef __SSE2__
            // Up to eight units at once where they need no care: 48 bytes
            // of room for eight, 32 touched.
            if (chunkEnd - p >= 8) {
                if (const int plain = plainPrefix(p, out)) {
                    out += *p < 0x80 ? plain : 3 * plain;
                    p += plain;
                    continue;
                }
            }
#endif
            const char16_t c = *p++;
            if (c < 0x80) {
                if (!Escape::ascii(c, out))
                    *out++ = char(c);
            } else if (c < 0x800) {
                if (!Escape::twoBytes(c, out)) {
                    *out++ = char(0xC0 | (c >> 6));
                    *out++ = char(0x80 | (c & 0x3F));
                }
            } else if ((c & 0xF800) != 0xD800) {
                if (!Escape::threeBytes(c, out)) {
                    *out++ = char(0xE0 | (c >> 12));
                    *out++ = char(0x80 | ((c >> 6) & 0x3F));
                    *out++ = char(0x80 | (c & 0x3F));
                }
            } else if (c < 0xDC00 && p < end && (*p & 0xFC00) == 0xDC00) {
                const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (*p++ - 0xDC00);
                *out++ = char(0xF0 | (u >> 18));
                *out++ = char(0x80 | ((u >> 12) & 0x3F));
                *out++ = char(0x80 | ((u >> 6) & 0x3F));
                *out++ = char(0x80 | (u & 0x3F));
            } else {
                Escape::loneSurrogate(c, out);
            }
        }
        m_used = out - m_block.get();
    }
}

ResultWriter& ResultWriter::text(QStringView text)
{
    encode<Plain>(text);
    return *this;
}

ResultWriter& ResultWriter::text(QLatin1String text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            put(c);
        } else {
            put(char(0xC0 | (byte >> 6)));
            put(char(0x80 | (byte & 0x3F)));
        }
    }
    return *this;
}

ResultWriter& ResultWriter::bytes(const QByteArray& utf8)
{
    qsizetype done = 0;
    while (done < utf8.size() && !m_failed) {
        makeRoom(1);
        const qsizetype n = std::min(utf8.size() - done, BlockSize - m_used);
        std::memcpy(m_block.get() + m_used, utf8.constData() + done, n);
        m_used += n;
        done += n;
    }
    return *this;
}

ResultWriter& ResultWriter::put(char c)
{
    makeRoom(1);
    m_block[m_used++] = c;
    return *this;
}

ResultWriter& ResultWriter::terminalSafe(QStringView text)
{
    encode<Terminal>(text);
    return *this;
}

ResultWriter& ResultWriter::jsonString(QStringView text)
{
    put('"');
    encode<Json>(text);
    return put('"');
}

ResultWriter& ResultWriter::csvField(QStringView text)
{
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r') {
            quoted = true;
            break;
        }
    }
    if (!quoted) {
        encode<Plain>(text);
        return *this;
    }
    put('"');
    encode<CsvQuoted>(text);
    return put('"');
}
