#include "title/TitleStore.h"

#include "core/SharedState.h"
#include "title/TitleSamples.h"

#include <QDir>

namespace {

QStringList blankSlots()
{
    return QStringList(TitleStore::SlotCount, QString(TitleStore::SlotWidth, QLatin1Char(' ')));
}

} // namespace

TitleStore::TitleStore() : m_titleSlots(blankSlots()), m_lbt(SlotCount) {}

StoreResult TitleStore::ShuTop()
{
    StoreResult result = ensureDataDir();
    m_titleFile = storePath(fileName());

    if (!storeFileExists(m_titleFile)) {
        SlotWriter writer(m_titleFile);
        // Every slot blank, then the three samples, then the names 添加-4 to 添加-100.
        m_titleSlots = blankSlots();
        for (int p = 1; p <= TagCount; ++p)
            for (int k = 0; k < SlotCount; ++k)
                writer.put(place(p, k), m_titleSlots[k]);
        for (int s = 1; s <= 3; ++s) {
            const TitleSample& sample = titleSamples()[s - 1];
            for (int k = 0; k < SlotCount; ++k) {
                m_titleSlots[k] = Slot::fit(sample[k] ? QString::fromUtf16(sample[k]) : QString(), SlotWidth);
                writer.put(place(s, k), m_titleSlots[k]);
            }
        }
        for (int p = 4; p <= TagCount; ++p) {
            m_titleSlots[0] = Slot::fit(QStringLiteral("添加-%1").arg(p), SlotWidth);
            writer.put(place(p, 0), m_titleSlots[0]);
        }
        result.merge(writer.commit());
    }

    SlotReader reader(m_titleFile);
    result.merge(reader.result());
    readTagNames(reader);
    for (int k = 0; k < SlotCount; ++k) {
        if (const auto slot = reader.get(place(TagIndex, k)))
            m_titleSlots[k] = *slot;
        m_lbt[k] = Slot::trim(m_titleSlots[k]);
    }
    m_loadedTag = reader.result().ok() ? TagIndex : 0;
    result.merge(reader.result());
    return result;
}

void TitleStore::readTagNames(SlotReader& reader)
{
    for (int p = 1; p <= TagCount; ++p) {
        if (const auto name = reader.get(place(p, 0)))
            TagNames[p] = Slot::trim(*name);
    }
}

StoreResult TitleStore::OpenBT()
{
    SlotReader reader(m_titleFile);
    if (StoreResult read =
            reader.getAll(m_titleSlots, 0, SlotCount - 1, [](int k) { return place(TagIndex, k); });
        !read.ok())
        return read;
    for (int k = 0; k < SlotCount; ++k)
        m_lbt[k] = Slot::trim(m_titleSlots[k]);
    m_loadedTag = TagIndex;
    return {};
}

StoreResult TitleStore::SaveBT()
{
    // Saving boxes that hold another tag would overwrite this tag's titles.
    if (m_loadedTag != TagIndex)
        return StoreResult::failure(
            QStringLiteral("无法保存文件 %1：编辑框里不是标签 %2 的标题（上次读取没有成功）")
                .arg(QDir::toNativeSeparators(m_titleFile))
                .arg(TagIndex));
    SlotWriter writer(m_titleFile);
    QStringList fresh(SlotCount);
    for (int k = 0; k < SlotCount; ++k) {
        fresh[k] = Slot::fit(m_lbt[k], SlotWidth);
        if (const QString bad = Slot::firstUnstorable(fresh[k]); !bad.isEmpty())
            return unstorableFailure(
                m_titleFile, k == 0 ? QStringLiteral("标签名称") : QStringLiteral("第%1个标题短语").arg(k),
                bad);
        writer.put(place(TagIndex, k), fresh[k]);
    }
    if (StoreResult saved = writer.commit(); !saved.ok())
        return saved;
    // The boxes keep their texts as typed until the next OpenBT.
    m_titleSlots = fresh;
    return LoadTagNames();
}

StoreResult TitleStore::LoadTagNames()
{
    SlotReader reader(m_titleFile);
    QStringList names = TagNames;
    names.resize(TagCount + 1);
    if (StoreResult read = reader.getAll(names, 1, TagCount, [](int p) { return place(p, 0); }); !read.ok())
        return read;
    for (int p = 1; p <= TagCount; ++p)
        names[p] = Slot::trim(names[p]);
    TagNames = names;
    return {};
}
