/*
 * Keeps the 100 account records of one fixed-layout slot file in memory. StoreFile is given
 * writeDefaults for new files. ensureAndLoad creates the file when needed and reads every slot.
 * load refreshes one record, and save writes one record through saveFitted, optionally checked
 * against what the editor read, then reads it back. m_records mirrors the file after each
 * successful read or write, and records() and usedCount() read from it.
 */
#include "accounts/AccountStore.h"

#include "core/Settings.h"
#include "core/SlotSave.h"

namespace {

// The box captions of the edit panel, used to say which box holds a bad character.
QString fieldName(int s)
{
    // Indexed by slot number 0 to 3, in the same order as AccountRecord::field.
    static const char16_t* const names[AccountStore::FieldCount] = {u"标签", u"用户名", u"密码", u"邮箱"};
    return QString::fromUtf16(names[s]);
}

// Records 2, 6 and 7 of a new file; every other record is blank.
std::array<QString, AccountStore::FieldCount> defaultRecord(int r)
{
    const QString at = QStringLiteral("@");
    switch (r) {
    case 2:
        return {QStringLiteral("网盘"), QStringLiteral("Wang"), QStringLiteral("KL520"),
                QStringLiteral("Tian88") + at + Settings::mail163Domain()};
    case 6:
        return {QStringLiteral("论坛"), QStringLiteral("Lx2046"), QStringLiteral("k3p9d2w7"),
                QStringLiteral("Zq518") + at + Settings::mail126Domain()};
    case 7:
        return {QString(), QStringLiteral("Yt806"), QStringLiteral("r5t8u1e4"),
                QStringLiteral("Jb369") + at + Settings::mail163Domain()};
    default:
        // An empty brace initializer gives four empty strings, so the blank records are still
        // written, as empty slots.
        return {};
    }
}

const QString& unit()
{
    // The noun used in the messages for missing records and conflicts.
    static const QString u = QStringLiteral("条账户记录");
    return u;
}

} // namespace

void AccountStore::writeDefaults(SlotImage& image)
{
    // Every one of the 100 records is written, blank or not, so each slot of a new file gets a
    // value.
    for (int r = 1; r <= RecordCount; ++r) {
        const auto record = defaultRecord(r);
        for (int s = 0; s < FieldCount; ++s)
            image.put(place(r, s), record[s]);
    }
}

// m_records has 101 entries so that record r sits at index r with no offset.
AccountStore::AccountStore() : m_file(fileName(), &AccountStore::writeDefaults), m_records(RecordCount + 1) {}

StoreResult AccountStore::ensureAndLoad()
{
    StoreResult result = m_file.ensure();

    // A slot that cannot be read keeps what the record held before.
    SlotReader reader(m_file.path());
    // The reader's own state is merged right after it is opened, before any slot is read.
    result.merge(reader.result());
    for (int r = 1; r <= RecordCount; ++r)
        for (int s = 0; s < FieldCount; ++s)
            if (const auto slot = reader.get(place(r, s)))
                m_records[r].field(s) = Slot::trim(*slot);
    // A second merge picks up failures from the individual slot reads.
    result.merge(reader.result());
    return result;
}

StoreResult AccountStore::load(int r, AccountRecord& into)
{
    if (r < 1 || r > RecordCount)
        return m_file.noSuchRecord(StoreFile::Access::Read, r, RecordCount, unit());
    SlotReader reader(m_file.path());
    // Reads into a scratch list first, so a failed read leaves m_records untouched.
    QStringList fresh(FieldCount);
    if (StoreResult read = reader.getAll(fresh, 0, FieldCount - 1, [r](int s) { return place(r, s); });
        !read.ok())
        return read;
    for (int s = 0; s < FieldCount; ++s)
        m_records[r].field(s) = Slot::trim(fresh[s]);
    // into receives a copy of the trimmed record.
    into = m_records[r];
    return {};
}

StoreResult AccountStore::save(int r, const AccountRecord& account,
                               const std::optional<AccountRecord>& expected)
{
    if (r < 1 || r > RecordCount)
        return m_file.noSuchRecord(StoreFile::Access::Save, r, RecordCount, unit());

    QList<SlotPlace> places;
    QStringList texts;
    std::optional<SlotExpectation> unchanged;
    if (expected)
        unchanged = SlotExpectation{{}, QStringLiteral("第 %1 %2").arg(r).arg(unit())};
    for (int s = 0; s < FieldCount; ++s) {
        places.append(place(r, s));
        texts.append(account.field(s));
        if (expected)
            unchanged->texts.append(expected->field(s));
    }
    // fieldName lets saveFitted say which box holds a character it cannot store.
    if (StoreResult saved = saveFitted(m_file, places, texts, fieldName, unchanged); !saved.ok())
        return saved;

    // The record is saved once the commit succeeds; should the read-back fail,
    // the record holds the slots as written and the failure is still reported.
    SlotReader reader(m_file.path());
    for (int s = 0; s < FieldCount; ++s) {
        // Starts from the text as fitted, so a text longer than 24 characters is cut to 24, and
        // that fitted value stands if getInto cannot read the slot.
        QString slot = Slot::fit(texts[s], SlotWidth);
        reader.getInto(slot, place(r, s));
        m_records[r].field(s) = Slot::trim(slot);
    }
    // An empty result means both the write and the read-back worked.
    return reader.result();
}

int AccountStore::usedCount() const
{
    // Counts from m_records, so the result only changes after a load or save.
    int used = 0;
    for (int r = 1; r <= RecordCount; ++r)
        if (m_records[r].inUse())
            ++used;
    return used;
}
