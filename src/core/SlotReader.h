#pragma once

#include "core/Slot.h"
#include "core/StoreResult.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// One open-read-close pass over a store file. The file is checked before it
// is opened (see resolveStoreFile) and opened without following links and
// without waiting, so a pipe or a planted link never hangs or misleads a read.
class SlotReader
{
public:
    explicit SlotReader(const QString& path);
    ~SlotReader();
    SlotReader(const SlotReader&) = delete;
    SlotReader& operator=(const SlotReader&) = delete;

    StoreResult result() const { return m_result; }
    bool isOpen() const { return m_fd >= 0; }
    // The file's size when it was opened.
    qint64 size() const { return m_size; }
    // The slot's `width` characters, untrimmed; a room past the end of the
    // file reads as spaces. Empty optional on a read error.
    std::optional<QString> get(const SlotPlace& place);
    // Reads the slot into `into`; on a read error `into` keeps its text.
    bool getInto(QString& into, const SlotPlace& place);
    // Slots first to last, slot k at place(k), read all or nothing into
    // `into` at the same indices (`into` must have room for them): on a read
    // error `into` is left as it was and the failure is returned.
    StoreResult getAll(QStringList& into, int first, int last, const std::function<SlotPlace(int)>& place);

    // The whole file (an open reader), or nothing on a read error. Only for
    // files whose size has been checked: a store file is read slot by slot.
    std::optional<QByteArray> readAll();

private:
    void fail(const QString& reason);
    // Up to `length` bytes from `offset`, fewer at the end of the file.
    std::optional<QByteArray> bytesAt(qint64 offset, qint64 length);

    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    StoreResult m_result;
};
