#pragma once

#include "core/SlotFile.h"
#include "core/StoreResult.h"

#include <QString>
#include <QStringList>
#include <optional>

// "WzData.dat": per tag p (1 to 100) 120 slots of 50 characters; slot k of tag
// p lies at p*12000 + k*100, so the cells run on without gaps, tag after tag,
// from position 12100. Slots 1-40 are the first wording of sentences 1-40,
// 41-80 the second, 81-120 the third. Positions 1 to 12099 are never written.
//
// A tag's article is a list of 121 texts, slot k at index k (entry 0 unused),
// trimmed as the file gives them back.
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
    // The slot, blank-padded to 50 characters, that `text` is saved as.
    static QString slotText(const QString& text) { return Slot::fit(text, SlotWidth); }

    ArticleStore();

    // Ensure-and-load: creates the directory and the file with the sample tags
    // when missing, and opens it to see that it can be read. Failing steps are
    // skipped; the first failure is returned for whoever wants to show it.
    StoreResult ensureAndLoad();
    // The 120 texts of tag `tag` (1 to 100), and when asked the slots as the
    // file holds them (blank-padded to 50 characters); on failure nothing changes.
    StoreResult load(int tag, QStringList& texts, QStringList* raw = nullptr) const;
    // Writes the 120 texts, each cut or padded to 50 characters, into tag
    // `tag`. Refused, with nothing written, when a text holds a character GBK
    // cannot store, and, given the tag as its editor read it (`expected`), as
    // a conflict when the file holds something else for it by then.
    StoreResult save(int tag, const QStringList& texts,
                     const std::optional<QStringList>& expected = std::nullopt);

    const QString& path() const { return m_file.path(); }

private:
    StoreFile m_file;
};
