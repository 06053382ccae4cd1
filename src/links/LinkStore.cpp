/*
 * Reads and writes the fixed-layout link file through a StoreFile and slot readers, and keeps an
 * in-memory copy of every record indexed 1 to RecordCount. ensureAndLoad fills the copy at start,
 * load refreshes one record, and save writes one record's two slots and then rereads the whole
 * file, so the copy follows whatever the file holds after the write.
 */
#include "links/LinkStore.h"

#include "core/Settings.h"
#include "core/SlotSave.h"

void LinkStore::writeDefaults(SlotImage& image)
{
    const auto& defaults = Settings::defaultLinks();
    for (int k = 1; k <= RecordCount; ++k) {
        // Records past the end of the defaults get two blank slots; with 30 defaults, record 31
        // onward is written empty.
        const bool preset = k <= static_cast<int>(defaults.size());
        image.put(namePlace(k), preset ? QString::fromUtf16(defaults[k - 1].name) : QString());
        image.put(urlPlace(k), preset ? QString::fromLatin1(defaults[k - 1].url) : QString());
    }
}

// One extra entry so that record k sits at index k and entry 0 stays unused.
LinkStore::LinkStore() : m_file(fileName(), &LinkStore::writeDefaults), m_records(RecordCount + 1) {}

StoreResult LinkStore::ensureAndLoad()
{
    StoreResult result = m_file.ensure();
    result.merge(readAll(m_records));
    return result;
}

StoreResult LinkStore::readAll(QList<LinkRecord>& records) const
{
    SlotReader reader(m_file.path());
    // Stops as soon as the reader is not open; a slot whose get yields nothing keeps the text the
    // list already held.
    for (int k = 1; k <= RecordCount && reader.isOpen(); ++k) {
        if (const auto name = reader.get(namePlace(k)))
            records[k].name = Slot::trim(*name);
        if (const auto url = reader.get(urlPlace(k)))
            records[k].url = Slot::trim(*url);
    }
    return reader.result();
}

StoreResult LinkStore::noSuchRecord(StoreFile::Access access, int r) const
{
    return m_file.noSuchRecord(access, r, RecordCount, QStringLiteral("个网址"));
}

StoreResult LinkStore::load(int r, LinkRecord& into)
{
    if (r < 1 || r > RecordCount)
        return noSuchRecord(StoreFile::Access::Read, r);
    SlotReader reader(m_file.path());
    QStringList raw(2);
    // Both slots are read before anything is stored, so a failed read leaves m_records and into as
    // they were.
    if (StoreResult read =
            reader.getAll(raw, 0, 1, [r](int s) { return s == 0 ? namePlace(r) : urlPlace(r); });
        !read.ok())
        return read;
    m_records[r] = {Slot::trim(raw[0]), Slot::trim(raw[1])};
    into = m_records[r];
    return {};
}

StoreResult LinkStore::save(int r, const LinkRecord& link, const std::optional<LinkRecord>& expected)
{
    if (r < 1 || r > RecordCount)
        return noSuchRecord(StoreFile::Access::Save, r);

    std::optional<SlotExpectation> unchanged;
    if (expected)
        unchanged = SlotExpectation{{expected->name, expected->url}, QStringLiteral("第 %1 个网址").arg(r)};
    if (StoreResult saved = saveFitted(
            m_file, {namePlace(r), urlPlace(r)}, {link.name, link.url},
            [](int i) { return i == 0 ? QStringLiteral("名称") : QStringLiteral("网址"); }, unchanged);
        !saved.ok())
        return saved;

    // The record is in the file now: the records follow it even if the reload
    // below fails, with the texts as the file stores them.
    m_records[r] = {Slot::trim(Slot::asStored(namePlace(r), Slot::fit(link.name, NameWidth))),
                    Slot::trim(Slot::asStored(urlPlace(r), Slot::fit(link.url, UrlWidth)))};
    // The reread goes into a copy: a failed reload keeps m_records with the record just written
    // rather than a half-read list.
    QList<LinkRecord> fresh = m_records;
    const StoreResult reload = readAll(fresh);
    if (reload.ok())
        m_records = fresh;
    return reload;
}

int LinkStore::usedCount() const
{
    int used = 0;
    for (int k = 1; k <= RecordCount; ++k)
        if (!m_records[k].name.isEmpty())
            ++used;
    return used;
}
