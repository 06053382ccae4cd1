#pragma once

#include "core/SlotFile.h"
#include "core/StoreResult.h"

#include <QString>
#include <QStringList>

// "WebData.dat": 100 records of 120 bytes; record k has a name of 10
// characters at 120*k (20 bytes) and an address of 90 characters at
// 120*k + 20. The address gets the 100 bytes up to the next name, not 180:
// a longer GBK form is cut at a character boundary. Positions 1 to 119 are
// never written.
//
// The store owns the link window's row labels Lian(1) to Lian(100) and its
// count line LTs as plain texts. Entry 0 of every table is never used.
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
    // sites when missing, then loads all 100 records, the row labels and the
    // count line. Failing steps are skipped; the first failure is returned.
    StoreResult ensureAndLoad();
    // Writes both slots of record r (1 to 100), then reloads every record, the
    // row labels and the count line from the file. When nothing could be
    // written nothing changes.
    StoreResult saveRecord(int r, const QString& name, const QString& url);

    QString& Lian(int k) { return m_lian[k]; }
    const QString& Lian(int k) const { return m_lian[k]; }
    const QString& LTs() const { return m_lts; }
    // Records whose trimmed name is not empty; the address plays no part.
    int usedCount() const { return m_usedCount; }

    const QStringList& LinkNames() const { return m_linkNames; }
    const QStringList& LinkUrls() const { return m_linkUrls; }
    const QString& LinkFile() const { return m_file.path(); }

private:
    // Reads every record into the tables; a slot that cannot be read keeps
    // its old text.
    StoreResult readAll(QStringList* names, QStringList* urls) const;
    // Row labels, used count and count line from the tables.
    void showRows();

    StoreFile m_file;
    QStringList m_linkNames; // entries 1 to 100, each exactly 10 characters
    QStringList m_linkUrls;  // entries 1 to 100, each exactly 90 characters
    QStringList m_lian;
    QString m_lts;
    int m_usedCount = 0;
};
