#include "search/KeywordStore.h"

namespace {

QStringList blankSlots()
{
    return QStringList(KeywordStore::RecordCount + 1, QString(KeywordStore::SlotWidth, QLatin1Char(' ')));
}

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
    QStringList keywords(RecordCount + 1);
    for (const DefaultKeyword& d : DefaultKeywords)
        keywords[d.record] = QString::fromUtf16(d.text);
    for (int k = 1; k <= RecordCount; ++k)
        image.put(place(k), keywords[k]);
}

KeywordStore::KeywordStore()
    : m_file(fileName(), &KeywordStore::writeDefaults), m_keywordSlots(blankSlots()), m_lb(RecordCount + 1)
{}

StoreResult KeywordStore::ensureAndLoad()
{
    StoreResult result = m_file.ensure();

    // A slot that cannot be read keeps what the buffer held.
    SlotReader reader(m_file.path());
    result.merge(reader.result());
    int used = 0;
    for (int k = 1; k <= RecordCount; ++k) {
        reader.getInto(m_keywordSlots[k], place(k));
        m_lb[k] = Slot::trim(m_keywordSlots[k]);
        if (!m_lb[k].isEmpty())
            ++used;
    }
    result.merge(reader.result());
    m_lts = StoreFile::countLine(used, QStringLiteral("搜索词"));
    return result;
}

StoreResult KeywordStore::readRecord(int r, QString* keyword)
{
    if (r < 1 || r > RecordCount)
        return m_file.noSuchRecord(StoreFile::Access::Read, r, RecordCount, unit());
    SlotReader reader(m_file.path());
    const auto slot = reader.get(place(r));
    if (!slot)
        return reader.result();
    m_keywordSlots[r] = *slot;
    if (keyword)
        *keyword = Slot::trim(*slot);
    return {};
}

StoreResult KeywordStore::saveRecord(int r, const QString& text)
{
    if (r < 1 || r > RecordCount)
        return m_file.noSuchRecord(StoreFile::Access::Save, r, RecordCount, unit());
    const QString fitted = Slot::fit(text, SlotWidth);
    if (const QString bad = Slot::firstUnstorable(fitted); !bad.isEmpty())
        return m_file.unstorable(QStringLiteral("搜索词"), bad);

    SlotWriter writer = m_file.writer();
    writer.put(place(r), fitted);
    if (StoreResult saved = writer.commit(); !saved.ok())
        return saved;

    // The keyword is in the file now: the buffer follows it even if the
    // read-back fails, and the label shows it as the file stores it.
    m_keywordSlots[r] = fitted;
    SlotReader reader(m_file.path());
    reader.getInto(m_keywordSlots[r], place(r));
    m_lb[r] = Slot::trim(m_keywordSlots[r]);
    return reader.result();
}
