#include "clippings/ClipStore.h"

#include "core/Gbk.h"

#include <QDir>

namespace {

const QString& blankSlot()
{
    static const QString blank(ClipStore::SlotWidth, QLatin1Char(' '));
    return blank;
}

StoreResult noClipping(int p)
{
    return StoreResult::failure(
        QStringLiteral("收藏文章编号 %1 不在 1 到 %2 之间").arg(p).arg(ClipStore::ClipCapacity));
}

} // namespace

ClipStore::ClipStore()
    : m_clipSlots(ClipCapacity + 1, blankSlot()), m_clipBuffer(blankSlot()), m_textWz(ClipCapacity + 1)
{}

StoreResult ClipStore::ShuTop()
{
    StoreResult result = ensureDataDir();
    m_clipFile = storePath(fileName());

    if (!storeFileExists(m_clipFile)) {
        // One commit of the whole default image: 100 blank clippings, then the first one.
        SlotWriter writer(m_clipFile);
        QStringList created = m_clipSlots;
        for (int p = 1; p <= ClipCapacity; ++p) {
            created[p] = blankSlot();
            writer.put(place(p), created[p]);
        }
        created[1] = Slot::fit(defaultClipping(), SlotWidth);
        writer.put(place(1), created[1]);
        const StoreResult made = writer.commit();
        // A default that never reached the file is not shown as a stored clipping.
        if (made.ok())
            m_clipSlots = created;
        result.merge(made);
    }

    // A clipping that cannot be read shows what its slot held before.
    SlotReader reader(m_clipFile);
    result.merge(reader.result());
    m_clipCount = 0;
    for (int p = 1; p <= ClipCapacity; ++p) {
        if (const auto slot = reader.get(place(p)))
            m_clipSlots[p] = *slot;
        m_textWz[p] = Slot::trim(m_clipSlots[p]);
        if (!m_textWz[p].isEmpty())
            ++m_clipCount;
    }
    result.merge(reader.result());

    m_lts = QStringLiteral("已搜藏%1个文章，剩余%2个").arg(m_clipCount).arg(ClipCapacity - m_clipCount);
    return result;
}

StoreResult ClipStore::readClipping(QString* text)
{
    if (m_clipIndex < 1 || m_clipIndex > ClipCapacity)
        return noClipping(m_clipIndex);
    SlotReader reader(m_clipFile);
    const auto slot = reader.get(place(m_clipIndex));
    if (!slot) {
        StoreResult failed = reader.result();
        failed.merge(StoreResult::failure(QStringLiteral("无法读取第 %1 号收藏文章").arg(m_clipIndex)));
        return failed;
    }
    m_clipBuffer = *slot;
    if (text)
        *text = Slot::trim(m_clipBuffer);
    return {};
}

StoreResult ClipStore::writeClipping(const QString& text)
{
    if (m_clipIndex < 1 || m_clipIndex > ClipCapacity)
        return noClipping(m_clipIndex);

    const QString fitted = Slot::fit(text, SlotWidth);
    if (const QString bad = Slot::firstUnstorable(fitted); !bad.isEmpty())
        return unstorableFailure(m_clipFile, QStringLiteral("文章"), bad);

    SlotWriter writer(m_clipFile);
    writer.put(place(m_clipIndex), fitted);
    if (StoreResult saved = writer.commit(); !saved.ok())
        return saved;

    // The clipping is saved once the commit succeeds; should the read-back
    // fail, the row shows the slot as written and the failure is still reported.
    SlotReader reader(m_clipFile);
    const auto slot = reader.get(place(m_clipIndex));
    m_clipBuffer = slot ? *slot : fitted;
    m_textWz[m_clipIndex] = Slot::trim(m_clipBuffer);
    return reader.result();
}
