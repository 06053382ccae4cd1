/*
 * Holds a store file's bytes in memory and lays encoded slot rooms over them, growing the buffer
 * with zero bytes when a room reaches past its end. layoutExtent finds a layout's size by running
 * the default content into an empty image and measuring the result. For plain function pointers
 * that size is cached under a mutex.
 */
#include "core/SlotImage.h"

#include <QHash>
#include <algorithm>
#include <mutex>

void SlotImage::put(const SlotPlace& place, const QString& text)
{
    // Slot positions are 1-based, so a slot at pos 1 starts at byte offset 0.
    putRoom(place.pos - 1, Slot::encodeRoom(text, place.width, place.room));
}

void SlotImage::putRoom(qint64 offset, const QByteArray& room)
{
    const qint64 end = offset + room.size();
    // Example: with a 10-byte image, a 4-byte room at offset 8 gives end 12, so two zero bytes are
    // appended and the copy then overwrites bytes 8 to 11.
    if (end > m_bytes.size())
        m_bytes.append(end - m_bytes.size(), '\0');
    std::copy(room.begin(), room.end(), m_bytes.begin() + offset);
}

qint64 layoutExtent(const DefaultContent& defaults)
{
    const auto measure = [&defaults] {
        SlotImage image;
        defaults(image);
        return static_cast<qint64>(image.bytes().size());
    };
    // The stores pass plain functions: those are measured once.
    using Plain = void (*)(SlotImage&);
    // target<Plain>() is null for lambdas and other callables, so those have no stable key and are
    // measured on every call.
    const Plain* plain = defaults.target<Plain>();
    if (!plain)
        return measure();
    // The lock is not held while the defaults run. Two threads can measure the same function at
    // once; each then inserts its extent under the same key.
    static std::mutex guard;
    static QHash<quintptr, qint64> known;
    const auto key = reinterpret_cast<quintptr>(*plain);
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (const auto it = known.constFind(key); it != known.cend())
            return *it;
    }
    const qint64 extent = measure();
    const std::lock_guard<std::mutex> lock(guard);
    known.insert(key, extent);
    return extent;
}
