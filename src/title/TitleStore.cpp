/*
 * Reads and writes the 61 title slots of each tag in the slot file. StoreFile creates a missing
 * file through writeDefaults, and load and save go through its tag check first. Each successful
 * save rereads the tag names so that names() follows the file. Slot positions come from place:
 * slot 5 of tag 3, for example, lies at 3*2440 + 5*40 = 7520.
 */
#include "title/TitleStore.h"

#include "core/SharedState.h"
#include "core/SlotSave.h"
#include "title/TitleSamples.h"

void TitleStore::writeDefaults(SlotImage& image)
{
    // Blanks every slot of every tag first, so tags 4 and up end with empty phrase slots. The
    // samples then overwrite tags 1 to 3 whole, and the last loop writes only slot 0 of the rest.
    for (int p = 1; p <= TagCount; ++p)
        for (int k = 0; k < SlotCount; ++k)
            image.put(place(p, k), QString());
    for (int s = 1; s <= 3; ++s) {
        const TitleSample& sample = titleSamples()[s - 1];
        for (int k = 0; k < SlotCount; ++k)
            image.put(place(s, k), sample[k] ? QString::fromUtf16(sample[k]) : QString());
    }
    for (int p = 4; p <= TagCount; ++p)
        image.put(place(p, 0), QStringLiteral("添加-%1").arg(p));
}

TitleStore::TitleStore() : m_file(fileName(), &TitleStore::writeDefaults), m_names(TagCount + 1) {}

StoreResult TitleStore::ensureAndLoad()
{
    StoreResult result = m_file.ensure();
    result.merge(loadNames());
    return result;
}

StoreResult TitleStore::load(int tag, QStringList& texts) const
{
    if (StoreResult checked = m_file.checkTag(StoreFile::Access::Read, tag); !checked.ok())
        return checked;
    QStringList raw(SlotCount);
    QStringList trimmed(SlotCount);
    // readSlots fills both lists, but only the trimmed one is handed out, and texts is assigned
    // only after the read succeeded.
    if (StoreResult read =
            m_file.readSlots(raw, trimmed, 0, SlotCount - 1, [tag](int k) { return place(tag, k); });
        !read.ok())
        return read;
    texts = trimmed;
    return {};
}

StoreResult TitleStore::save(int tag, const QStringList& texts, const std::optional<QStringList>& expected)
{
    if (StoreResult checked = m_file.checkTag(StoreFile::Access::Save, tag); !checked.ok())
        return checked;
    QList<SlotPlace> places;
    for (int k = 0; k < SlotCount; ++k)
        places.append(place(tag, k));
    std::optional<SlotExpectation> unchanged;
    // With an expected list, the save is checked against what the file holds now, and the label
    // names the tag in any conflict message.
    if (expected)
        unchanged = SlotExpectation{*expected, QStringLiteral("标签 %1 的标题").arg(tag)};
    if (StoreResult saved = saveFitted(
            m_file, places, texts,
            [](int k) {
                // Names each slot for refusal messages: slot 0 as the tag name and slot k as the
                // k-th title phrase.
                return k == 0 ? QStringLiteral("标签名称") : QStringLiteral("第%1个标题短语").arg(k);
            },
            unchanged);
        !saved.ok())
        return saved;
    // The reread of names becomes the result, so a failing reread is reported even though the
    // slots were written.
    return loadNames();
}

StoreResult TitleStore::loadNames()
{
    SlotReader reader(m_file.path());
    // Works on a copy so that a failed read leaves m_names as it was; entry 0 is never filled.
    QStringList names = m_names;
    if (StoreResult read = reader.getAll(names, 1, TagCount, [](int p) { return place(p, 0); }); !read.ok())
        return read;
    for (int p = 1; p <= TagCount; ++p)
        names[p] = Slot::trim(names[p]);
    m_names = names;
    return {};
}
