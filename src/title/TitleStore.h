#pragma once

#include "core/SlotFile.h"
#include "core/StoreResult.h"

#include <QString>
#include <QStringList>
#include <optional>

// "BTData.dat": per tag p (1 to 100) 61 slots of 20 characters; slot k of tag
// p lies at p*2440 + k*40. Slot 0 is the tag's name, 1-30 set A (groups at
// 1, 11, 21), 31-60 set B (groups at 31, 41, 51).
//
// A tag's titles are a list of 61 texts, slot k at index k, trimmed as the
// file gives them back.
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
    // What a slot gives back after `text` was saved into it.
    static QString asStored(const QString& text) { return Slot::trim(Slot::fit(text, SlotWidth)); }

    TitleStore();

    // Ensure-and-load: creates the directory and the file with the sample
    // tags when missing, then reads the tags' names. Failing steps are
    // skipped; the first failure is returned for whoever wants to show it.
    StoreResult ensureAndLoad();
    // The 61 texts of tag `tag` (1 to 100); on failure `texts` stays as it was.
    StoreResult load(int tag, QStringList& texts) const;
    // Writes the 61 texts, each cut or padded to 20 characters, into tag
    // `tag`, then reads the names again. Refused, with nothing written, while
    // a text holds a character the file cannot keep, and, given the tag as
    // its editor read it (`expected`), as a conflict when the file holds
    // something else for it by then.
    StoreResult save(int tag, const QStringList& texts,
                     const std::optional<QStringList>& expected = std::nullopt);
    // Reads the 100 name slots; on failure names() stays as it was.
    StoreResult loadNames();

    // The tags' names, trimmed, entries 1 to 100 (entry 0 unused), as last read.
    const QStringList& names() const { return m_names; }

    const QString& path() const { return m_file.path(); }

private:
    StoreFile m_file;
    QStringList m_names;
};
