#pragma once

#include "core/SlotFile.h"
#include "core/StoreResult.h"

#include <QString>
#include <QStringList>
#include <optional>

// "ArticleData.dat": clippings p = 1 to 100, one 1000-character slot each at
// p*2100 owning 2000 bytes; the 100 bytes after every room and positions
// 1-2099 are never written.
//
// Owned by the clippings window, which lends it to the clipping editor.
class ClipStore
{
public:
    static constexpr int ClipCapacity = 100;
    static constexpr int SlotWidth = 1000;
    static constexpr qint64 ClipSpacing = 2100;

    static QString fileName() { return QStringLiteral("ArticleData.dat"); }
    static SlotPlace place(int p) { return slotAt(p * ClipSpacing, SlotWidth); }
    static QString defaultClipping() { return QStringLiteral("文章、记事本、记事等粘贴此处。"); }
    // A new file: the default text in clipping 1, the other 99 blank.
    static void writeDefaults(SlotImage& image);

    ClipStore();

    // Ensure-and-load: creates the directory and the file with its first
    // clipping when missing, then reads all 100 clippings. Failing steps are
    // skipped; the first failure is returned for whoever wants to show it.
    StoreResult ensureAndLoad();
    // Clipping p (1 to 100) as the file holds it now, trimmed, into `text`
    // and records(); on failure both stay as they were.
    StoreResult load(int p, QString& text);
    // Writes `text` (cut or padded to 1000 characters) as clipping p and
    // reads it back into records(). On failure the file and records() stay
    // as they were. Given the clipping as its editor read it (`expected`),
    // refused as a conflict when the file holds something else for it by then.
    StoreResult save(int p, const QString& text, const std::optional<QString>& expected = std::nullopt);

    // Clippings 1 to 100 as last read or saved, trimmed (entry 0 unused).
    const QStringList& records() const { return m_records; }
    // Clippings that are not empty.
    int usedCount() const;

    const QString& path() const { return m_file.path(); }

private:
    StoreResult noSuchRecord(StoreFile::Access access, int p) const;

    StoreFile m_file;
    QStringList m_records;
};
