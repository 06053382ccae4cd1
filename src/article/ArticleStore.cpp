#include "article/ArticleStore.h"

#include "article/ArticleSamples.h"
#include "core/SharedState.h"

#include <QDir>

namespace {

QStringList blankSlots()
{
    return QStringList(ArticleStore::SlotCount + 1, QString(ArticleStore::SlotWidth, QLatin1Char(' ')));
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

StoreResult readFailure(const QString& path, const QString& reason)
{
    return StoreResult::failure(QStringLiteral("无法读取文件 %1：%2").arg(nativePath(path), reason));
}

StoreResult saveFailure(const QString& path, const QString& reason)
{
    return StoreResult::failure(QStringLiteral("无法保存文件 %1：%2").arg(nativePath(path), reason));
}

bool validTag(int tag)
{
    return tag >= 1 && tag <= TagCount;
}

QString tagOutOfRange(int tag)
{
    return QStringLiteral("标签编号 %1 不在 1 到 %2 之间").arg(tag).arg(TagCount);
}

} // namespace

ArticleStore::ArticleStore() : m_wzSlots(blankSlots()), m_lwz(SlotCount + 1) {}

StoreResult ArticleStore::ShuTop()
{
    StoreResult result = ensureDataDir();
    m_wzFile = storePath(fileName());
    if (!storeFileExists(m_wzFile))
        result.merge(createFile());
    result.merge(load());
    return result;
}

StoreResult ArticleStore::createFile() const
{
    // One image, committed once: every slot of every tag blank, then the three
    // samples filled in turn into one buffer that is never cleared between
    // them (what a fill does not set keeps the previous fill's text).
    SlotWriter writer(m_wzFile);
    QStringList buffer = blankSlots();
    for (int p = 1; p <= TagCount; ++p)
        for (int k = 1; k <= SlotCount; ++k)
            writer.put(place(p, k), buffer[k]);
    void (*const fills[])(QStringList&) = {WZYanShi1, WZYanShi2, WZYanShi3};
    for (int m = 1; m <= 3; ++m) {
        fills[m - 1](buffer);
        for (int k = 1; k <= SlotCount; ++k)
            writer.put(place(m, k), buffer[k]);
    }
    return writer.commit();
}

StoreResult ArticleStore::load()
{
    if (m_wzFile.isEmpty())
        return readFailure(fileName(), QStringLiteral("数据目录尚未确定"));
    if (!validTag(TagIndex))
        return readFailure(m_wzFile, tagOutOfRange(TagIndex));

    // Taken only when every slot was read: a half-loaded tag would be written
    // back whole by the next save.
    SlotReader reader(m_wzFile);
    if (StoreResult read = reader.getAll(m_wzSlots, 1, SlotCount, [](int k) { return place(TagIndex, k); });
        !read.ok())
        return read;
    for (int k = 1; k <= SlotCount; ++k)
        m_lwz[k] = Slot::trim(m_wzSlots[k]);
    m_loadedTag = TagIndex;
    return {};
}

StoreResult ArticleStore::OpenWz()
{
    return load();
}

StoreResult ArticleStore::SaveWz()
{
    if (m_wzFile.isEmpty())
        return saveFailure(fileName(), QStringLiteral("数据目录尚未确定"));
    if (!validTag(TagIndex))
        return saveFailure(m_wzFile, tagOutOfRange(TagIndex));
    // The boxes must describe the tag they are saved into; after a failed load
    // they still hold another tag (or nothing), and saving them would
    // overwrite this tag's sentences.
    if (m_loadedTag != TagIndex) {
        const QString reason =
            m_loadedTag == 0
                ? QStringLiteral("标签 %1 的文章没有读取成功，保存会覆盖文件里的内容").arg(TagIndex)
                : QStringLiteral("编辑框里是标签 %1 的文章，不是当前的标签 %2，请重新读取")
                      .arg(m_loadedTag)
                      .arg(TagIndex);
        return saveFailure(m_wzFile, reason);
    }

    QStringList fresh = blankSlots();
    for (int k = 1; k <= SlotCount; ++k) {
        fresh[k] = Slot::fit(m_lwz[k], SlotWidth);
        if (const QString bad = Slot::firstUnstorable(fresh[k]); !bad.isEmpty())
            return unstorableFailure(
                m_wzFile,
                QStringLiteral("第 %1 句的第 %2 种说法").arg((k - 1) % 40 + 1).arg((k - 1) / 40 + 1), bad);
    }

    SlotWriter writer(m_wzFile);
    for (int k = 1; k <= SlotCount; ++k)
        writer.put(place(TagIndex, k), fresh[k]);
    if (StoreResult saved = writer.commit(); !saved.ok())
        return saved;
    // The boxes keep their texts as typed until the next load.
    m_wzSlots = fresh;
    return {};
}
