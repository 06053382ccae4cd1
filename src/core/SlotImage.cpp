#include "core/SlotImage.h"

#include <algorithm>

void SlotImage::put(const SlotPlace& place, const QString& text)
{
    putRoom(place.pos - 1, Slot::encodeRoom(text, place.width, place.room));
}

void SlotImage::putRoom(qint64 offset, const QByteArray& room)
{
    const qint64 end = offset + room.size();
    if (end > m_bytes.size())
        m_bytes.append(end - m_bytes.size(), '\0');
    std::copy(room.begin(), room.end(), m_bytes.begin() + offset);
}
