#pragma once

#include "core/Slot.h"

#include <QByteArray>
#include <functional>

// The bytes of a store file in memory with slots laid over them. A slot past
// the end extends the image with zero bytes up to its room, as a write past
// the end of a file does; bytes outside the rooms never change.
class SlotImage
{
public:
    SlotImage() = default;
    explicit SlotImage(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    void put(const SlotPlace& place, const QString& text);
    // The room's bytes as they are, at the 0-based offset.
    void putRoom(qint64 offset, const QByteArray& room);

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Writes the content a store file holds when it is created.
using DefaultContent = std::function<void(SlotImage&)>;

// How far a store's layout reaches, in bytes: the size of a new file, whose
// default content fills every slot. Worked out once per store.
qint64 layoutExtent(const DefaultContent& defaults);
