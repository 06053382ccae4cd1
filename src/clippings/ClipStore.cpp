/*
 * Keeps the clippings file and an in-memory copy of its 100 clippings in step. ensureAndLoad and
 * load read slots into m_records. save writes one slot through saveFitted and then reads it back.
 * usedCount counts the non-empty records. Records are indexed from 1 to ClipCapacity, and entry 0
 * is never filled.
 */
#include "clippings/ClipStore.h"

#include "core/SlotSave.h"

void ClipStore::writeDefaults(SlotImage& image)
{
    // Each place from 1 to 100 is put, clipping 1 with the default text and the others with an
    // empty string.
    for (int p = 1; p <= ClipCapacity; ++p)
        image.put(place(p), p == 1 ? defaultClipping() : QString());
}

ClipStore::ClipStore() : m_file(fileName(), &ClipStore::writeDefaults), m_records(ClipCapacity + 1) {}

StoreResult ClipStore::ensureAndLoad()
{
    StoreResult result = m_file.ensure();

    // A clipping that cannot be read keeps what it held before.
    SlotReader reader(m_file.path());
    // The reader's result is merged both before and after the reads, so a failure at opening and
    // one met while reading slots both reach the returned result.
    result.merge(reader.result());
    for (int p = 1; p <= ClipCapacity; ++p)
        if (const auto slot = reader.get(place(p)))
            m_records[p] = Slot::trim(*slot);
    result.merge(reader.result());
    return result;
}

StoreResult ClipStore::noSuchRecord(StoreFile::Access access, int p) const
{
    return m_file.noSuchRecord(access, p, ClipCapacity, QStringLiteral("篇收藏文章"));
}

StoreResult ClipStore::load(int p, QString& text)
{
    if (p < 1 || p > ClipCapacity)
        return noSuchRecord(StoreFile::Access::Read, p);
    SlotReader reader(m_file.path());
    const auto slot = reader.get(place(p));
    if (!slot)
        return reader.result();
    // text is copied from the record after the record is set, which also works when text is the
    // record itself, as in save's read-back.
    m_records[p] = Slot::trim(*slot);
    text = m_records[p];
    return {};
}

StoreResult ClipStore::save(int p, const QString& text, const std::optional<QString>& expected)
{
    if (p < 1 || p > ClipCapacity)
        return noSuchRecord(StoreFile::Access::Save, p);

    std::optional<SlotExpectation> unchanged;
    if (expected)
        unchanged = SlotExpectation{{*expected}, QStringLiteral("第 %1 篇收藏文章").arg(p)};
    if (StoreResult saved = saveFitted(
            m_file, {place(p)}, {text}, [](int) { return QStringLiteral("文章"); }, unchanged);
        !saved.ok())
        return saved;

    // The clipping is saved once the commit succeeds; should the read-back
    // fail, the record holds the slot as written and the failure is still reported.
    m_records[p] = Slot::trim(Slot::fit(text, SlotWidth));
    return load(p, m_records[p]);
}

int ClipStore::usedCount() const
{
    int used = 0;
    // Counts records as last read or saved, not the file as it is now.
    for (int p = 1; p <= ClipCapacity; ++p)
        if (!m_records[p].isEmpty())
            ++used;
    return used;
}
