#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// Where one slot lies in a store file: a text of `width` characters at the
// 1-based byte position `pos`, owning `room` bytes (2 * width, or fewer where
// the layout puts the next slot closer).
struct SlotPlace
{
    qint64 pos;
    int width;
    int room;
};

inline SlotPlace slotAt(qint64 pos, int width)
{
    return {pos, width, 2 * width};
}

namespace Slot {

// Pads with U+0020 or cuts to `width` UTF-16 units, as the text's length counts them.
QString fit(const QString& text, int width);
// Removes leading and trailing U+0020 only; U+3000 and other white space stay.
QString trim(const QString& text);
// GBK bytes of the fitted text, filled with spaces to `room` bytes. A text
// whose GBK form exceeds the room is cut at a character boundary.
QByteArray encodeRoom(const QString& text, int width, int room);
// The first `width` characters of the room's bytes, padded with spaces.
QString decodeRoom(QByteArrayView bytes, int width);
// What a slot reads back after `text` was written to it.
QString asStored(const SlotPlace& place, const QString& text);
// The first character of `text` (a surrogate pair counts as one) that would
// not read back unchanged from a slot: one without a GBK form, a zero
// character, a replacement character. Empty when all of it is stored as it is.
QString firstUnstorable(const QString& text);
// "U+XXXX" (at least four hex digits) of one character as firstUnstorable gives it.
QString codePoint(const QString& character);
// Why a box or field named `field` cannot be saved: `character` has no GBK form.
QString unstorableReason(const QString& field, const QString& character);

} // namespace Slot
