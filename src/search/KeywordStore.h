#pragma once

#include "core/SlotFile.h"
#include "core/StoreResult.h"

#include <QString>
#include <QStringList>

// "SearchData.dat": 100 keywords of 40 characters; keyword k lies at 100*k.
// Its 40 characters fit in 80 bytes; the 20 bytes after them and positions 1
// to 99 are never written.
//
// The store owns the search window's row labels LB(1) to LB(100) and its
// count line LTs as plain texts. Entry 0 of every table is never used.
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
    // keywords when missing, then loads all 100 keywords, the row labels and
    // the count line. Failing steps are skipped; the first failure is returned.
    StoreResult ensureAndLoad();
    // Reads record r (1 to 100) from the file into KeywordSlots and hands back
    // the trimmed keyword. On failure nothing changes.
    StoreResult readRecord(int r, QString* keyword);
    // Writes record r, then reads it back into KeywordSlots and LB(r). The
    // count line keeps the count taken by ensureAndLoad.
    StoreResult saveRecord(int r, const QString& text);

    QString& LB(int k) { return m_lb[k]; }
    const QString& LB(int k) const { return m_lb[k]; }
    const QString& LTs() const { return m_lts; }

    const QStringList& KeywordSlots() const { return m_keywordSlots; }
    const QString& KeywordFile() const { return m_file.path(); }

private:
    StoreFile m_file;
    QStringList m_keywordSlots; // entries 1 to 100, each exactly 40 characters
    QStringList m_lb;
    QString m_lts;
};
