#include "core/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Gbk {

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
    // Opening a converter costs far more than a short conversion: keep one.
    thread_local QStringEncoder encoder("GBK", QStringEncoder::Flag::Stateless);
    encoder.resetState();
    return encoder.encode(text);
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
