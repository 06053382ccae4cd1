#include "search/KeywordStore.h"

#include "core/Gbk.h"

#include <QDir>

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

QString noSuchRecord(const QString& what, const QString& path, int r)
{
    return QStringLiteral("%1 %2：没有第%3个搜索词，序号应为1到%4")
        .arg(what, QDir::toNativeSeparators(path))
        .arg(r)
        .arg(KeywordStore::RecordCount);
}

} // namespace

KeywordStore::KeywordStore() : m_keywordSlots(blankSlots()), m_lb(RecordCount + 1) {}

StoreResult KeywordStore::ShuTop()
{
    StoreResult result = ensureDataDir();
    m_keywordFile = storePath(fileName());

    if (!storeFileExists(m_keywordFile)) {
        SlotWriter writer(m_keywordFile);
        m_keywordSlots = blankSlots();
        for (const DefaultKeyword& d : DefaultKeywords)
            m_keywordSlots[d.record] = Slot::fit(QString::fromUtf16(d.text), SlotWidth);
        for (int k = 1; k <= RecordCount; ++k)
            writer.put(place(k), m_keywordSlots[k]);
        result.merge(writer.commit());
    }

    // A slot that cannot be read keeps what the buffer held.
    SlotReader reader(m_keywordFile);
    result.merge(reader.result());
    int used = 0;
    for (int k = 1; k <= RecordCount; ++k) {
        if (const auto slot = reader.get(place(k)))
            m_keywordSlots[k] = *slot;
        m_lb[k] = Slot::trim(m_keywordSlots[k]);
        if (!m_lb[k].isEmpty())
            ++used;
    }
    result.merge(reader.result());
    m_lts = QStringLiteral("已搜藏%1搜索词，剩余%2个").arg(used).arg(RecordCount - used);
    return result;
}

StoreResult KeywordStore::readRecord(int r, QString* keyword)
{
    if (r < 1 || r > RecordCount)
        return StoreResult::failure(noSuchRecord(QStringLiteral("无法读取文件"), m_keywordFile, r));
    SlotReader reader(m_keywordFile);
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
        return StoreResult::failure(noSuchRecord(QStringLiteral("无法保存文件"), m_keywordFile, r));
    const QString fitted = Slot::fit(text, SlotWidth);
    if (const QString bad = Slot::firstUnstorable(fitted); !bad.isEmpty())
        return unstorableFailure(m_keywordFile, QStringLiteral("搜索词"), bad);

    SlotWriter writer(m_keywordFile);
    writer.put(place(r), fitted);
    if (StoreResult saved = writer.commit(); !saved.ok())
        return saved;

    // The keyword is in the file now: the buffer follows it even if the
    // read-back fails, and the label shows it as the file stores it.
    m_keywordSlots[r] = fitted;
    SlotReader reader(m_keywordFile);
    if (const auto slot = reader.get(place(r)))
        m_keywordSlots[r] = *slot;
    m_lb[r] = Slot::trim(m_keywordSlots[r]);
    return reader.result();
}
