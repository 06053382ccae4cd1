#include "article/ArticleStore.h"

#include "article/ArticleSamples.h"
#include "core/SharedState.h"

namespace {

QStringList blankSlots()
{
    return QStringList(ArticleStore::SlotCount + 1, QString(ArticleStore::SlotWidth, QLatin1Char(' ')));
}

} // namespace

void ArticleStore::writeDefaults(SlotImage& image)
{
    // Every slot of every tag blank, then the three samples filled in turn
    // into one buffer that is never cleared between them (what a fill does
    // not set keeps the previous fill's text).
    QStringList buffer = blankSlots();
    for (int p = 1; p <= TagCount; ++p)
        for (int k = 1; k <= SlotCount; ++k)
            image.put(place(p, k), buffer[k]);
    void (*const fills[])(QStringList&) = {fillArticleSample1, fillArticleSample2, fillArticleSample3};
    for (int m = 1; m <= 3; ++m) {
        fills[m - 1](buffer);
        for (int k = 1; k <= SlotCount; ++k)
            image.put(place(m, k), buffer[k]);
    }
}

ArticleStore::ArticleStore()
    : m_file(fileName(), &ArticleStore::writeDefaults), m_wzSlots(blankSlots()), m_lwz(SlotCount + 1)
{}

StoreResult ArticleStore::ensureAndLoad()
{
    StoreResult result = m_file.ensure();
    result.merge(loadTag());
    return result;
}

StoreResult ArticleStore::loadTag()
{
    if (StoreResult tag = m_file.checkCurrentTag(StoreFile::Access::Read); !tag.ok())
        return tag;
    if (StoreResult read =
            m_file.readSlots(m_wzSlots, m_lwz, 1, SlotCount, [](int k) { return place(TagIndex, k); });
        !read.ok())
        return read;
    m_loadedTag = TagIndex;
    return {};
}

StoreResult ArticleStore::saveTag()
{
    if (StoreResult tag = m_file.checkCurrentTag(StoreFile::Access::Save); !tag.ok())
        return tag;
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
        return m_file.saveFailure(reason);
    }

    QStringList fresh = blankSlots();
    SlotWriter writer = m_file.writer();
    for (int k = 1; k <= SlotCount; ++k) {
        fresh[k] = Slot::fit(m_lwz[k], SlotWidth);
        if (const QString bad = Slot::firstUnstorable(fresh[k]); !bad.isEmpty())
            return m_file.unstorable(
                QStringLiteral("第 %1 句的第 %2 种说法").arg((k - 1) % 40 + 1).arg((k - 1) / 40 + 1), bad);
        writer.put(place(TagIndex, k), fresh[k]);
    }
    if (StoreResult saved = writer.commit(); !saved.ok())
        return saved;
    // The boxes keep their texts as typed until the next load.
    m_wzSlots = fresh;
    return {};
}
