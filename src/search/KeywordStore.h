#pragma once

#include "core/SlotFile.h"
#include "core/StoreResult.h"

#include <QString>
#include <QStringList>
#include <optional>

// "SearchData.dat": 100 keywords of 40 characters; keyword k lies at 100*k.
// Its 40 characters fit in 80 bytes; the 20 bytes after them and positions 1
// to 99 are never written.
class KeywordStore
{
public:
    static constexpr int RecordCount = 100;
    static constexpr int SlotWidth = 40;
    static constexpr qint64 RecordSize = 100;

    static QString fileName() { return QStringLiteral("SearchData.dat"); }
    static SlotPlace place(int k) { return slotAt(k * RecordSize, SlotWidth); }
    // A new file: the eight default keywords, every other record blank.
    static void writeDefaults(SlotImage& image);

    KeywordStore();

    // Ensure-and-load: creates the directory and the file with the default
    // keywords when missing, then reads all 100 keywords. Failing steps are
    // skipped; the first failure is returned.
    StoreResult ensureAndLoad();
    // Keyword r (1 to 100) as the file holds it now, trimmed, into `keyword`
    // and records(); on failure both stay as they were.
    StoreResult load(int r, QString& keyword);
    // Writes keyword r, then reads it back into records(). Given the keyword
    // as its editor read it (`expected`), refused as a conflict when the file
    // holds something else for it by then.
    StoreResult save(int r, const QString& keyword, const std::optional<QString>& expected = std::nullopt);

    // Keywords 1 to 100 as last read or saved, trimmed (entry 0 unused).
    const QStringList& records() const { return m_records; }
    // Keywords that are not empty.
    int usedCount() const;

    const QString& path() const { return m_file.path(); }

private:
    StoreFile m_file;
    QStringList m_records;
};
