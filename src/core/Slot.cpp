/*
 * Converts between slot texts and their fixed-size GBK byte rooms: a text is fitted to a character
 * width, encoded, and padded or cut to the byte room, and it can be checked beforehand for
 * characters that would not read back unchanged.
 */
#include "core/Slot.h"

#include "core/Gbk.h"

namespace Slot {

QString fit(const QString& text, int width)
{
    // Counts UTF-16 units, so the cut can split a surrogate pair: fit("abcdef", 4) is "abcd",
    // fit("ab", 4) is "ab  ".
    if (text.size() >= width)
        return text.left(width);
    return text + QString(width - text.size(), QLatin1Char(' '));
}

QString trim(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

QByteArray encodeRoom(const QString& text, int width, int room)
{
    const QString padded = fit(text, width);
    QByteArray bytes = Gbk::encode(padded);
    if (bytes.size() > room) {
        // Only the link address (90 characters in 100 bytes) can overflow:
        // drop whole characters from the end until the rest fits.
        qsizetype keep = padded.size();
        // Each pass drops one character (two units for a pair) and encodes again: 90 two-byte
        // characters give 180 bytes, and 40 passes leave 50 characters in exactly 100 bytes.
        while (keep > 0 && bytes.size() > room) {
            --keep;
            if (keep > 0 && padded.at(keep).isLowSurrogate() && padded.at(keep - 1).isHighSurrogate())
                --keep;
            bytes = Gbk::encode(padded.left(keep));
        }
    }
    // Cutting can leave the bytes one short of the room, when a two-byte character made it 101,
    // and the space fills that byte.
    if (bytes.size() < room)
        bytes.append(room - bytes.size(), ' ');
    return bytes;
}

QString decodeRoom(QByteArrayView bytes, int width)
{
    return fit(Gbk::decode(bytes), width);
}

QString asStored(const SlotPlace& place, const QString& text)
{
    return decodeRoom(encodeRoom(text, place.width, place.room), place.width);
}

QString firstUnstorable(const QString& text)
{
    const auto survives = [](const QString& t) { return Gbk::decode(Gbk::encode(t)) == t; };
    // The whole text is tried first, so the character-by-character pass runs only when something
    // fails.
    if (survives(text))
        return {};
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString c = text.mid(i, n);
        if (!survives(c))
            return c;
        i += n;
    }
    return {};
}

QString codePoint(const QString& character)
{
    const char32_t u = character.size() == 2 ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                                             : character.at(0).unicode();
    // Pads to four hex digits only: U+00E9 for é, U+1F600 for a surrogate pair.
    return QStringLiteral("U+") + QString::number(static_cast<uint>(u), 16).toUpper().rightJustified(4, u'0');
}

QString unstorableReason(const QString& field, const QString& character)
{
    return QStringLiteral("%1中的字符“%2”（%3）没有 GBK 编码，请删去后再保存")
        .arg(field, character, codePoint(character));
}

} // namespace Slot
