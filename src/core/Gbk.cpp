#include "core/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <vector>

namespace Gbk {

namespace {

// Forms asked so far, per thread: 0 not asked yet, NoForm for "?", a value
// below 0x100 one byte, anything else two bytes.
constexpr quint16 NotAsked = 0;
constexpr quint16 NoForm = 0xFFFF; // FF is never a GBK trail byte

// The GBK form of one BMP code point, asked of ICU alone. Given a whole text,
// ICU's converter drops some characters without a form (zero-width and
// format characters, variation selectors) instead of substituting them;
// asked one by one, whatever does not come back as a GBK sequence is "?".
quint16 ask(char16_t c)
{
    // Opening a converter costs far more than a short conversion: keep one.
    // (Its error flag is no help: with ICU it stays set after resetState().)
    thread_local QStringEncoder encoder("GBK", QStringEncoder::Flag::Stateless);
    encoder.resetState();
    const QChar ch(c);
    const QByteArray bytes = encoder.encode(QStringView(&ch, 1));
    if (bytes.isEmpty() || bytes == "?" || bytes.size() > 2)
        return NoForm;
    if (bytes.size() == 1)
        return static_cast<unsigned char>(bytes[0]);
    return static_cast<quint16>(static_cast<unsigned char>(bytes[0]) << 8 |
                                static_cast<unsigned char>(bytes[1]));
}

std::vector<quint16>& knownForms()
{
    thread_local std::vector<quint16> known(0x10000, NotAsked);
    return known;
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

    std::vector<quint16>& known = knownForms();
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char* o = out.data();
    const qsizetype n = text.size();
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            continue;
        }
        if (QChar::isSurrogate(c)) {
            // GBK has no characters beyond the BMP; a lone half of a pair is no character.
            *o++ = '?';
            if (QChar::isHighSurrogate(c) && i + 1 < n && in[i + 1].isLowSurrogate())
                ++i;
            continue;
        }
        quint16& form = known[c];
        if (form == NotAsked)
            form = ask(c);
        if (form == NoForm) {
            *o++ = '?';
        } else if (form < 0x100) {
            *o++ = static_cast<char>(form);
        } else {
            *o++ = static_cast<char>(form >> 8);
            *o++ = static_cast<char>(form & 0xFF);
        }
    }
    out.truncate(o - out.constData());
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
