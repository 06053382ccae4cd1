#pragma once

#include "core/SlotFile.h"
#include "core/StoreResult.h"

#include <QString>
#include <QStringList>

// "BTData.dat": per tag p (1 to 100) 61 slots of 20 characters; slot k of tag
// p lies at p*2440 + k*40. Slot 0 is the tag's name, 1-30 set A (groups at
// 1, 11, 21), 31-60 set B (groups at 31, 41, 51).
//
// The store owns the title editor's boxes LBT(0) to LBT(60) as plain texts:
// the editor window copies them to and from its line edits.
class TitleStore
{
public:
    static constexpr int SlotWidth = 20;
    static constexpr int SlotCount = 61;
    static constexpr qint64 RecordSize = 2440;

    static QString fileName() { return QStringLiteral("BTData.dat"); }
    static SlotPlace place(int tag, int k) { return slotAt(tag * RecordSize + k * 40LL, SlotWidth); }
    // A new file: every slot blank, the three sample tags, the names 添加-4 to 添加-100.
    static void writeDefaults(SlotImage& image);

    TitleStore();

    // Ensure-and-load: creates the directory and the file with the sample
    // tags when missing, then loads TagNames and tag TagIndex. Failing steps
    // are skipped; the first failure is returned for whoever wants to show it.
    StoreResult ensureAndLoad();
    // Loads tag TagIndex into TitleSlots and the boxes; on failure nothing changes.
    StoreResult loadTag();
    // Writes the 61 boxes into tag TagIndex, then reloads TagNames. Refused
    // while the boxes hold another tag (or nothing) after a failed load.
    StoreResult saveTag();
    // Reads the 100 name slots into TagNames; on failure TagNames stays as it was.
    StoreResult loadNames();

    QString& LBT(int k) { return m_lbt[k]; }
    const QString& LBT(int k) const { return m_lbt[k]; }
    const QStringList& boxes() const { return m_lbt; }

    // The tag the boxes hold since the last complete load, 0 when none.
    int loadedTag() const { return m_loadedTag; }

    const QString& TitleFile() const { return m_file.path(); }
    const QStringList& TitleSlots() const { return m_titleSlots; }

private:
    StoreFile m_file;
    QStringList m_titleSlots; // 61 slots, each exactly 20 characters
    QStringList m_lbt;        // the boxes LBT(0) to LBT(60)
    int m_loadedTag = 0;
};
