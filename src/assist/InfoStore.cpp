#include "assist/InfoStore.h"

namespace {

QStringList blankSlots()
{
    return QStringList(InfoStore::SlotCount + 1, QString(InfoStore::SlotWidth, QLatin1Char(' ')));
}

// Placeholders of group 1 that tell the user what goes where; the window's
// artwork shows slots 1-7, 8-14 and 15-21 as its three columns.
const char16_t* const GroupOneDefaults[InfoStore::SlotCount + 1] = {
    nullptr,
    // user name, password, mailbox, nickname, spare rows 1 to 3
    u"User name",
    u"Password",
    u"Mailbox",
    u"Nickname",
    nullptr,
    u"添加-1",
    u"添加-2",
    // phone, mobile, fax, QQ, spare rows 4 to 6
    u"Phone",
    u"Mobile",
    u"Fax",
    u"123456789",
    nullptr,
    u"添加-3",
    u"添加-4",
    // name, address, website, MSN, spare rows 7 to 9
    u"张三",
    u"Address",
    u"Website",
    nullptr,
    nullptr,
    u"添加-5",
    u"添加-6",
};

} // namespace

void InfoStore::writeDefaults(SlotImage& image)
{
    for (int g = 1; g <= GroupCount; ++g)
        for (int k = 1; k <= SlotCount; ++k)
            image.put(place(g, k),
                      g == 1 && GroupOneDefaults[k] ? QString::fromUtf16(GroupOneDefaults[k]) : QString());
}

InfoStore::InfoStore()
    : m_file(fileName(), &InfoStore::writeDefaults), m_infoSlots(blankSlots()), m_lb(SlotCount + 1),
      m_text1(SlotCount + 1)
{}

StoreResult InfoStore::ensureAndLoad()
{
    StoreResult result = m_file.ensure();

    // A slot that cannot be read keeps what the buffer held.
    SlotReader reader(m_file.path());
    result.merge(reader.result());
    for (int k = 1; k <= SlotCount; ++k) {
        reader.getInto(m_infoSlots[k], place(m_infoGroup, k));
        showSlot(k);
        m_text1[k] = Slot::trim(m_infoSlots[k]);
    }
    result.merge(reader.result());
    return result;
}

StoreResult InfoStore::readGroup(int g, QStringList* group) const
{
    SlotReader reader(m_file.path());
    QStringList fresh = blankSlots();
    const StoreResult read = reader.getAll(fresh, 1, SlotCount, [g](int k) { return place(g, k); });
    if (read.ok())
        *group = fresh;
    return read;
}

StoreResult InfoStore::loadGroup(int g)
{
    if (g < 1 || g > GroupCount)
        return m_file.noSuchRecord(StoreFile::Access::Read, g, GroupCount, QStringLiteral("组"));
    QStringList group;
    if (StoreResult read = readGroup(g, &group); !read.ok())
        return read;
    m_infoGroup = g;
    m_infoSlots = group;
    for (int k = 1; k <= SlotCount; ++k) {
        showSlot(k);
        m_text1[k] = Slot::trim(m_infoSlots[k]);
    }
    return {};
}

StoreResult InfoStore::saveGroup()
{
    QStringList fresh = blankSlots();
    SlotWriter writer = m_file.writer();
    for (int k = 1; k <= SlotCount; ++k) {
        // Stored as typed: the spaces around a value go to the file and only
        // disappear when it is read.
        fresh[k] = Slot::fit(m_text1[k], SlotWidth);
        if (const QString bad = Slot::firstUnstorable(fresh[k]); !bad.isEmpty())
            return m_file.unstorable(QStringLiteral("第%1格").arg(k), bad);
        writer.put(place(m_infoGroup, k), fresh[k]);
    }
    if (StoreResult saved = writer.commit(); !saved.ok())
        return saved;

    // The file now holds the new group: the buffer follows it even if the
    // read-back below fails, and the display shows what was read back.
    m_infoSlots = fresh;
    const StoreResult reread = readGroup(m_infoGroup, &m_infoSlots);
    for (int k = 1; k <= SlotCount; ++k)
        showSlot(k);
    return reread;
}

void InfoStore::showSlot(int k)
{
    const QString t = Slot::trim(m_infoSlots[k]);
    if (t.isEmpty()) {
        m_lb[k].visible = false;
        return;
    }
    m_lb[k].text = t;
    m_lb[k].visible = true;
}
