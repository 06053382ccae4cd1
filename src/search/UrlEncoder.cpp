/*
 * Writes each GBK byte of text as "%" and two hex digits, high nibble first, so byte 0x2F becomes
 * "%2F" and the output is three times the byte count.
 */
#include "search/UrlEncoder.h"

#include "core/Gbk.h"

QString percentEncodeGbk(const QString& text)
{
    static constexpr char16_t HexDigits[] = u"0123456789ABCDEF";
    const QByteArray bytes = Gbk::encode(text);
    QString encoded(bytes.size() * 3, Qt::Uninitialized);
    QChar* out = encoded.data();
    for (const char b : bytes) {
        const auto v = static_cast<unsigned char>(b);
        *out++ = u'%';
        *out++ = HexDigits[v >> 4];
        *out++ = HexDigits[v & 0x0F];
    }
    return encoded;
}
