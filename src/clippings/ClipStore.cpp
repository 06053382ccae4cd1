#include "clippings/ClipStore.h"

namespace {

const QString& blankSlot()
{
    static const QString blank(ClipStore::SlotWidth, QLatin1Char(' '));
    return blank;
}

const QString& unit()
{
    static const QString u = QStringLiteral("篇收藏文章");
    return u;
}

} // namespace

void ClipStore::writeDefaults(SlotImage& image)
{
    for (int p = 1; p <= ClipCapacity; ++p)
        image.put(place(p), p == 1 ? defaultClipping() : QString());
}

ClipStore::ClipStore()
    : m_file(fileName(), &ClipStore::writeDefaults), m_clipSlots(ClipCapacity + 1, blankSlot()),
      m_clipBuffer(blankSlot()), m_textWz(ClipCapacity + 1)
{}

StoreResult ClipStore::ensureAndLoad()
{
    StoreResult result = m_file.ensure();

    // A clipping that cannot be read shows what its slot held before.
    SlotReader reader(m_file.path());
    result.merge(reader.result());
    m_clipCount = 0;
    for (int p = 1; p <= ClipCapacity; ++p) {
        reader.getInto(m_clipSlots[p], place(p));
        m_textWz[p] = Slot::trim(m_clipSlots[p]);
        if (!m_textWz[p].isEmpty())
            ++m_clipCount;
    }
    result.merge(reader.result());

    m_lts = StoreFile::countLine(m_clipCount, QStringLiteral("个文章"));
    return result;
}

StoreResult ClipStore::readClipping(QString* text)
{
    if (m_clipIndex < 1 || m_clipIndex > ClipCapacity)
        return m_file.noSuchRecord(StoreFile::Access::Read, m_clipIndex, ClipCapacity, unit());
    SlotReader reader(m_file.path());
    if (!reader.getInto(m_clipBuffer, place(m_clipIndex)))
        return reader.result();
    if (text)
        *text = Slot::trim(m_clipBuffer);
    return {};
}

StoreResult ClipStore::writeClipping(const QString& text)
{
    if (m_clipIndex < 1 || m_clipIndex > ClipCapacity)
        return m_file.noSuchRecord(StoreFile::Access::Save, m_clipIndex, ClipCapacity, unit());

    const QString fitted = Slot::fit(text, SlotWidth);
    if (const QString bad = Slot::firstUnstorable(fitted); !bad.isEmpty())
        return m_file.unstorable(QStringLiteral("文章"), bad);

    SlotWriter writer = m_file.writer();
    writer.put(place(m_clipIndex), fitted);
    if (StoreResult saved = writer.commit(); !saved.ok())
        return saved;

    // The clipping is saved once the commit succeeds; should the read-back
    // fail, the row shows the slot as written and the failure is still reported.
    m_clipBuffer = fitted;
    SlotReader reader(m_file.path());
    reader.getInto(m_clipBuffer, place(m_clipIndex));
    m_textWz[m_clipIndex] = Slot::trim(m_clipBuffer);
    return reader.result();
}
