#pragma once

#include "core/SlotFile.h"
#include "core/StoreResult.h"

#include <QString>
#include <QStringList>

// "WzData.dat": per tag p (1 to 100) 120 slots of 50 characters; slot k of tag
// p lies at p*12000 + k*100, so the cells run on without gaps, tag after tag,
// from position 12100. Slots 1-40 are the first wording of sentences 1-40,
// 41-80 the second, 81-120 the third. Positions 1 to 12099 are never written.
//
// The store owns the article editor's boxes Lwz(1) to Lwz(120) as plain texts:
// the editor window copies them to and from its line edits.
class ArticleStore
{
public:
    static constexpr int SlotWidth = 50;
    static constexpr int SlotCount = 120;
    static constexpr qint64 RecordSize = 12000;

    static QString fileName() { return QStringLiteral("WzData.dat"); }
    static SlotPlace place(int tag, int k) { return slotAt(tag * RecordSize + k * 100LL, SlotWidth); }
    // A new file: every slot of every tag blank, then the three sample tags.
    static void writeDefaults(SlotImage& image);

    ArticleStore();

    // Ensure-and-load: creates the directory and the file with the sample tags
    // when missing, then loads tag TagIndex. Failing steps are skipped; the
    // first failure is returned for whoever wants to show it.
    StoreResult ensureAndLoad();
    // Loads tag TagIndex into WzSlots and the boxes; on failure nothing changes.
    StoreResult loadTag();
    // Writes the 120 boxes, each cut or padded to 50 characters, into tag
    // TagIndex. Refused, with nothing written, when the boxes do not hold that
    // tag (its last load failed) or a box holds a character GBK cannot store.
    // The boxes keep their texts as typed.
    StoreResult saveTag();

    QString& Lwz(int k) { return m_lwz[k]; }
    const QString& Lwz(int k) const { return m_lwz[k]; }
    const QStringList& boxes() const { return m_lwz; }

    const QString& WzFile() const { return m_file.path(); }
    const QStringList& WzSlots() const { return m_wzSlots; }
    // The tag whose slots the boxes hold since the last successful load, 0 before any.
    int loadedTag() const { return m_loadedTag; }

private:
    StoreFile m_file;
    QStringList m_wzSlots; // entries 1 to 120 (0 unused), each exactly 50 characters
    QStringList m_lwz;     // the boxes Lwz(1) to Lwz(120), entry 0 unused
    int m_loadedTag = 0;
};
