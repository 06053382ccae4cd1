#include "title/TitleStore.h"

#include "core/SharedState.h"
#include "title/TitleSamples.h"

namespace {

QStringList blankSlots()
{
    return QStringList(TitleStore::SlotCount, QString(TitleStore::SlotWidth, QLatin1Char(' ')));
}

} // namespace

void TitleStore::writeDefaults(SlotImage& image)
{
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

TitleStore::TitleStore()
    : m_file(fileName(), &TitleStore::writeDefaults), m_titleSlots(blankSlots()), m_lbt(SlotCount)
{}

StoreResult TitleStore::ensureAndLoad()
{
    StoreResult result = m_file.ensure();
    result.merge(loadNames());
    result.merge(loadTag());
    return result;
}

StoreResult TitleStore::loadTag()
{
    if (StoreResult tag = m_file.checkCurrentTag(StoreFile::Access::Read); !tag.ok())
        return tag;
    if (StoreResult read =
            m_file.readSlots(m_titleSlots, m_lbt, 0, SlotCount - 1, [](int k) { return place(TagIndex, k); });
        !read.ok())
        return read;
    m_loadedTag = TagIndex;
    return {};
}

StoreResult TitleStore::saveTag()
{
    if (StoreResult tag = m_file.checkCurrentTag(StoreFile::Access::Save); !tag.ok())
        return tag;
    // Saving boxes that hold another tag would overwrite this tag's titles.
    if (m_loadedTag != TagIndex)
        return m_file.saveFailure(
            QStringLiteral("编辑框里不是标签 %1 的标题（上次读取没有成功）").arg(TagIndex));
    SlotWriter writer = m_file.writer();
    QStringList fresh(SlotCount);
    for (int k = 0; k < SlotCount; ++k) {
        fresh[k] = Slot::fit(m_lbt[k], SlotWidth);
        if (const QString bad = Slot::firstUnstorable(fresh[k]); !bad.isEmpty())
            return m_file.unstorable(
                k == 0 ? QStringLiteral("标签名称") : QStringLiteral("第%1个标题短语").arg(k), bad);
        writer.put(place(TagIndex, k), fresh[k]);
    }
    if (StoreResult saved = writer.commit(); !saved.ok())
        return saved;
    // The boxes keep their texts as typed until the next loadTag.
    m_titleSlots = fresh;
    return loadNames();
}

StoreResult TitleStore::loadNames()
{
    SlotReader reader(m_file.path());
    QStringList names = TagNames;
    names.resize(TagCount + 1);
    if (StoreResult read = reader.getAll(names, 1, TagCount, [](int p) { return place(p, 0); }); !read.ok())
        return read;
    for (int p = 1; p <= TagCount; ++p)
        names[p] = Slot::trim(names[p]);
    TagNames = names;
    return {};
}
