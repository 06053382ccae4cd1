#include "article/ArticleStore.h"

#include "article/ArticleSamples.h"
#include "core/SharedState.h"
#include "core/SlotSave.h"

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

ArticleStore::ArticleStore() : m_file(fileName(), &ArticleStore::writeDefaults) {}

StoreResult ArticleStore::ensureAndLoad()
{
    StoreResult result = m_file.ensure();
    // Tags are read one at a time; opening the file now tells at once of one
    // that cannot be read.
    result.merge(SlotReader(m_file.path()).result());
    return result;
}

StoreResult ArticleStore::load(int tag, QStringList& texts, QStringList* raw) const
{
    if (StoreResult checked = m_file.checkTag(StoreFile::Access::Read, tag); !checked.ok())
        return checked;
    QStringList fresh = blankSlots();
    QStringList trimmed(SlotCount + 1);
    if (StoreResult read =
            m_file.readSlots(fresh, trimmed, 1, SlotCount, [tag](int k) { return place(tag, k); });
        !read.ok())
        return read;
    texts = trimmed;
    if (raw)
        *raw = fresh;
    return {};
}

StoreResult ArticleStore::save(int tag, const QStringList& texts, const std::optional<QStringList>& expected)
{
    if (StoreResult checked = m_file.checkTag(StoreFile::Access::Save, tag); !checked.ok())
        return checked;
    QList<SlotPlace> places;
    for (int k = 1; k <= SlotCount; ++k)
        places.append(place(tag, k));
    // Text i is slot k = i + 1: wording (k - 1) / 40 + 1 of sentence (k - 1) % 40 + 1.
    std::optional<SlotExpectation> unchanged;
    if (expected)
        unchanged = SlotExpectation{expected->mid(1), QStringLiteral("标签 %1 的文章").arg(tag)};
    return saveFitted(
        m_file, places, texts.mid(1),
        [](int i) { return QStringLiteral("第 %1 句的第 %2 种说法").arg(i % 40 + 1).arg(i / 40 + 1); },
        unchanged);
}
