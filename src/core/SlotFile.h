#pragma once

#include "core/StoreResult.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <functional>
#include <map>
#include <optional>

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
// The first character of `text` (a surrogate pair counts as one) that would
// not read back unchanged from a slot: one without a GBK form, a zero
// character, a replacement character. Empty when all of it is stored as it is.
QString firstUnstorable(const QString& text);

} // namespace Slot

// Creates DataDir (owner-only) when it is not a directory; missing parents are
// created too. Returns a failure naming the directory.
StoreResult ensureDataDir();
// A save refused because `field` holds a character that a slot cannot keep;
// the message names the file, the field and the character with its code point.
StoreResult unstorableFailure(const QString& path, const QString& field, const QString& character);
// Full path of a store file in DataDir.
QString storePath(const QString& fileName);
// True when a file (hidden or not) exists at exactly that path.
bool storeFileExists(const QString& path);

// One open-read-close pass over a store file.
class SlotReader
{
public:
    explicit SlotReader(const QString& path);

    StoreResult result() const { return m_result; }
    bool isOpen() const { return m_file.isOpen(); }
    // The slot's `width` characters, untrimmed; a room past the end of the
    // file reads as spaces. Empty optional on a read error.
    std::optional<QString> get(const SlotPlace& place);
    // Slots first to last, slot k at place(k), read all or nothing into
    // `into` at the same indices (`into` must have room for them): on a read
    // error `into` is left as it was and the failure is returned.
    StoreResult getAll(QStringList& into, int first, int last, const std::function<SlotPlace(int)>& place);

private:
    QFile m_file;
    qint64 m_size = 0;
    StoreResult m_result;
};

// Collects slot writes and commits them in one pass: the file's bytes with
// the changed rooms go through QSaveFile, so an interrupted save leaves the
// previous file whole. Bytes outside the rooms never change; a missing file
// is created (zero bytes where no slot was written) with mode 0600.
class SlotWriter
{
public:
    explicit SlotWriter(const QString& path);

    void put(const SlotPlace& place, const QString& text);
    StoreResult commit();

    // Seam for tests that follow which files are written, and in which order:
    // called after every successful commit with the path and whether the file is new.
    using CommitObserver = std::function<void(const QString& path, bool created)>;
    static void setCommitObserver(CommitObserver observer);

private:
    QString m_path;
    std::map<qint64, QByteArray> m_patches; // byte offset -> room bytes
    int m_widestRoom = 0;
};
