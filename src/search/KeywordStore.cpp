/*
 * Keeps the 100 search keywords of one slot file, on disk and in memory. The file object gets
 * writeDefaults, so a file created when missing starts with the eight default keywords.
 * ensureAndLoad then fills m_records, indexed 1 to 100 with entry 0 unused. load and save each
 * work on one record after checking r against RecordCount, and save ends with load so records()
 * follows the file.
 */
#include "search/KeywordStore.h"

#include "core/SlotSave.h"

namespace {

// Keywords a new collection starts with; the other records are empty.
struct DefaultKeyword
{
    int record;
    const char16_t* text;
};
constexpr DefaultKeyword DefaultKeywords[] = {
    {1, u"我的信息在哪里？"}, {2, u"王菲近况"}, {4, u"嫦娥三号"}, {5, u"西藏旅游"},
    {6, u"廉洁风暴"},         {7, u"最近新歌"}, {9, u"化妆品"},   {10, u"糖尿病"},
};

const QString& unit()
{
    static const QString u = QStringLiteral("个搜索词");
    return u;
}

} // namespace

void KeywordStore::writeDefaults(SlotImage& image)
{
    // Sized RecordCount + 1 so that record k is index k; records not in the table are written as
    // empty strings.
    QStringList keywords(RecordCount + 1);
    for (const DefaultKeyword& d : DefaultKeywords)
        keywords[d.record] = QString::fromUtf16(d.text);
    for (int k = 1; k <= RecordCount; ++k)
        image.put(place(k), keywords[k]);
}

KeywordStore::KeywordStore() : m_file(fileName(), &KeywordStore::writeDefaults), m_records(RecordCount + 1) {}

StoreResult KeywordStore::ensureAndLoad()
{
    StoreResult result = m_file.ensure();

    // A keyword that cannot be read keeps what the records held.
    SlotReader reader(m_file.path());
    // Merged both before and after the reads, so that a failure opening the file and one met while
    // reading both reach the caller.
    result.merge(reader.result());
    for (int k = 1; k <= RecordCount; ++k)
        if (const auto slot = reader.get(place(k)))
            m_records[k] = Slot::trim(*slot);
    result.merge(reader.result());
    return result;
}

StoreResult KeywordStore::load(int r, QString& keyword)
{
    if (r < 1 || r > RecordCount)
        return m_file.noSuchRecord(StoreFile::Access::Read, r, RecordCount, unit());
    SlotReader reader(m_file.path());
    const auto slot = reader.get(place(r));
    // On failure, neither keyword nor m_records[r] changes.
    if (!slot)
        return reader.result();
    m_records[r] = Slot::trim(*slot);
    keyword = m_records[r];
    return {};
}

StoreResult KeywordStore::save(int r, const QString& keyword, const std::optional<QString>& expected)
{
    if (r < 1 || r > RecordCount)
        return m_file.noSuchRecord(StoreFile::Access::Save, r, RecordCount, unit());
    std::optional<SlotExpectation> unchanged;
    if (expected)
        unchanged = SlotExpectation{{*expected}, QStringLiteral("第 %1 %2").arg(r).arg(unit())};
    if (StoreResult saved = saveFitted(
            m_file, {place(r)}, {keyword}, [](int) { return QStringLiteral("搜索词"); }, unchanged);
        !saved.ok())
        return saved;

    // The keyword is in the file now: the record follows it even if the
    // read-back fails, as the file stores it.
    m_records[r] = Slot::trim(Slot::fit(keyword, SlotWidth));
    // Reads back into m_records[r] itself: on success it takes the file's text, and on failure it
    // keeps the fitted keyword set above.
    return load(r, m_records[r]);
}

int KeywordStore::usedCount() const
{
    int used = 0;
    for (int k = 1; k <= RecordCount; ++k)
        if (!m_records[k].isEmpty())
            ++used;
    return used;
}
