#pragma once

#include "core/SlotFile.h"
#include "core/StoreResult.h"

#include <QList>
#include <QString>
#include <optional>

// One named web address, as the file gives it back (trimmed).
struct LinkRecord
{
    QString name;
    QString url;

    bool operator==(const LinkRecord&) const = default;
};

// "WebData.dat": 100 records of 120 bytes; record k has a name of 10
// characters at 120*k (20 bytes) and an address of 90 characters at
// 120*k + 20. The address gets the 100 bytes up to the next name, not 180:
// a longer GBK form is cut at a character boundary. Positions 1 to 119 are
// never written.
class LinkStore
{
public:
    static constexpr int RecordCount = 100;
    static constexpr int NameWidth = 10;
    static constexpr int UrlWidth = 90;
    static constexpr int UrlRoom = 100;
    static constexpr qint64 RecordSize = 120;

    static QString fileName() { return QStringLiteral("WebData.dat"); }
    static SlotPlace namePlace(int k) { return slotAt(k * RecordSize, NameWidth); }
    static SlotPlace urlPlace(int k) { return {k * RecordSize + 20, UrlWidth, UrlRoom}; }
    // A new file: every record blank, then the default sites over records 1 to 30.
    static void writeDefaults(SlotImage& image);

    LinkStore();

    // Ensure-and-load: creates the directory and the file with the default
    // sites when missing, then reads all 100 records. Failing steps are
    // skipped; the first failure is returned.
    StoreResult ensureAndLoad();
    // Record r (1 to 100) as the file holds it now, into `into` and records();
    // on failure both stay as they were.
    StoreResult load(int r, LinkRecord& into);
    // Writes both slots of record r, then reads every record again. When
    // nothing could be written nothing changes. Given the record as its
    // editor read it (`expected`), refused as a conflict when the file holds
    // something else for it by then.
    StoreResult save(int r, const LinkRecord& link, const std::optional<LinkRecord>& expected = std::nullopt);

    // Records 1 to 100 as last read or saved (entry 0 unused).
    const QList<LinkRecord>& records() const { return m_records; }
    // Records whose name is not empty; the address plays no part.
    int usedCount() const;

    const QString& path() const { return m_file.path(); }

private:
    // Reads every record into `records`; a slot that cannot be read keeps its old text.
    StoreResult readAll(QList<LinkRecord>& records) const;
    StoreResult noSuchRecord(StoreFile::Access access, int r) const;

    StoreFile m_file;
    QList<LinkRecord> m_records;
};
