#include "core/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <vector>

namespace Gbk {

namespace {

// GBK form of one BMP code point, as ICU gives it. ICU's converter drops
// some characters without a form (zero-width and format characters,
// variation selectors) instead of substituting, so each code point is asked
// alone and anything that does not come back as a real GBK sequence is "?".
QByteArray encodeOne(char16_t c)
{
    // Opening a converter costs far more than a short conversion: keep one.
    thread_local QStringEncoder encoder("GBK", QStringEncoder::Flag::Stateless);
    encoder.resetState();
    const QChar ch(c);
    QByteArray bytes = encoder.encode(QStringView(&ch, 1));
    // (The encoder's error flag is no help: with ICU it stays set after resetState().)
    if (bytes.isEmpty() || bytes == "?")
        return QByteArrayLiteral("?");
    return bytes;
}

// Per-thread table of the forms asked so far: 0 not asked yet, NoForm for
// "?", a value below 0x100 one byte, anything else two bytes.
constexpr quint16 NotAsked = 0;
constexpr quint16 NoForm = 0xFFFF; // FF is never a GBK trail byte

void appendBmp(QByteArray& out, char16_t c)
{
    thread_local std::vector<quint16> known(0x10000, NotAsked);
    quint16& entry = known[c];
    if (entry == NotAsked) {
        const QByteArray bytes = encodeOne(c);
        if (bytes == "?")
            entry = NoForm;
        else if (bytes.size() == 1)
            entry = static_cast<unsigned char>(bytes[0]);
        else
            entry = static_cast<quint16>(static_cast<unsigned char>(bytes[0]) << 8 |
                                         static_cast<unsigned char>(bytes[1]));
    }
    if (entry == NoForm) {
        out.append('?');
    } else if (entry < 0x100) {
        out.append(static_cast<char>(entry));
    } else {
        out.append(static_cast<char>(entry >> 8));
        out.append(static_cast<char>(entry & 0xFF));
    }
}

} // namespace

QByteArray encode(const QString& text)
{
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return text.toLatin1();

    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            out.append(static_cast<char>(c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // GBK has no characters beyond the BMP.
            out.append('?');
            ++i;
        } else if (QChar::isSurrogate(c)) {
            out.append('?'); // a lone half of a pair
        } else {
            appendBmp(out, c);
        }
    }
    return out;
}

QString decode(QByteArrayView bytes)
{
    QByteArray clean = bytes.toByteArray();
    bool ascii = true;
    for (char& b : clean) {
        if (b == '\0')
            b = ' ';
        else if (static_cast<unsigned char>(b) >= 0x80)
            ascii = false;
    }
    if (ascii)
        return QString::fromLatin1(clean);
    // ICU's GBK converter re-reads a byte that cannot finish a double-byte
    // sequence as a character of its own, so nothing after a bad byte is lost.
    // A lead byte cut off at the end is dropped.
    thread_local QStringDecoder decoder("GBK", QStringDecoder::Flag::Stateless);
    decoder.resetState();
    return decoder.decode(clean);
}

} // namespace Gbk
