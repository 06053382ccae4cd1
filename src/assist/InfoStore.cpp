#include "assist/InfoStore.h"

#include "core/SlotSave.h"

namespace {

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
    : m_file(fileName(), &InfoStore::writeDefaults), m_records(GroupCount + 1, QStringList(SlotCount + 1))
{}

StoreResult InfoStore::ensureAndLoad()
{
    StoreResult result = m_file.ensure();

    // A slot that cannot be read keeps what the group held.
    SlotReader reader(m_file.path());
    result.merge(reader.result());
    for (int g = 1; g <= GroupCount; ++g)
        for (int k = 1; k <= SlotCount; ++k)
            if (const auto slot = reader.get(place(g, k)))
                m_records[g][k] = Slot::trim(*slot);
    result.merge(reader.result());
    return result;
}

StoreResult InfoStore::noSuchGroup(StoreFile::Access access, int g) const
{
    return m_file.noSuchRecord(access, g, GroupCount, QStringLiteral("组"));
}

StoreResult InfoStore::load(int g, QStringList& group)
{
    if (g < 1 || g > GroupCount)
        return noSuchGroup(StoreFile::Access::Read, g);
    SlotReader reader(m_file.path());
    QStringList fresh(SlotCount + 1);
    if (StoreResult read = reader.getAll(fresh, 1, SlotCount, [g](int k) { return place(g, k); }); !read.ok())
        return read;
    for (int k = 1; k <= SlotCount; ++k)
        fresh[k] = Slot::trim(fresh[k]);
    m_records[g] = fresh;
    group = fresh;
    return {};
}

StoreResult InfoStore::save(int g, const QStringList& group, const std::optional<QStringList>& expected)
{
    if (g < 1 || g > GroupCount)
        return noSuchGroup(StoreFile::Access::Save, g);
    QList<SlotPlace> places;
    for (int k = 1; k <= SlotCount; ++k)
        places.append(place(g, k));
    // Stored as typed: the spaces around a value go to the file and only
    // disappear when it is read.
    std::optional<SlotExpectation> unchanged;
    if (expected)
        unchanged = SlotExpectation{expected->mid(1), QStringLiteral("第 %1 组信息").arg(g)};
    if (StoreResult saved = saveFitted(
            m_file, places, group.mid(1), [](int i) { return QStringLiteral("第%1格").arg(i + 1); },
            unchanged);
        !saved.ok())
        return saved;
    QStringList fresh(SlotCount + 1);
    for (int k = 1; k <= SlotCount; ++k)
        fresh[k] = Slot::trim(Slot::fit(group.value(k), SlotWidth));

    // The file now holds the new group: the record follows it even if the
    // read-back below fails, and otherwise holds what was read back.
    m_records[g] = fresh;
    return load(g, m_records[g]);
}
