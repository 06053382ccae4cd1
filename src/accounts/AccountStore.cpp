#include "accounts/AccountStore.h"

#include "core/Settings.h"

namespace {

const QString& blankSlot()
{
    static const QString blank(AccountStore::SlotWidth, QLatin1Char(' '));
    return blank;
}

// The box captions of the edit panel, used to say which box holds a bad character.
QString fieldName(int s)
{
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
        return {};
    }
}

const QString& unit()
{
    static const QString u = QStringLiteral("条账户记录");
    return u;
}

} // namespace

void AccountStore::writeDefaults(SlotImage& image)
{
    for (int r = 1; r <= RecordCount; ++r) {
        const auto record = defaultRecord(r);
        for (int s = 0; s < FieldCount; ++s)
            image.put(place(r, s), record[s]);
    }
}

AccountStore::AccountStore() : m_file(fileName(), &AccountStore::writeDefaults), m_lb(RecordCount + 1)
{
    for (QStringList& table : m_tables)
        table = QStringList(RecordCount + 1, blankSlot());
    for (QList<ShownText>& row : m_rows)
        row.resize(RecordCount + 1);
}

StoreResult AccountStore::ensureAndLoad()
{
    StoreResult result = m_file.ensure();

    // A row whose slots cannot be read shows what the tables held before.
    SlotReader reader(m_file.path());
    result.merge(reader.result());
    int used = 0;
    for (int r = 1; r <= RecordCount; ++r) {
        for (int s = 0; s < FieldCount; ++s)
            reader.getInto(m_tables[s][r], place(r, s));
        showRow(r, HiddenText::Keep);
        if (inUse(r))
            ++used;
    }
    result.merge(reader.result());

    m_lts = StoreFile::countLine(used, QStringLiteral("组用户信息"));
    return result;
}

StoreResult AccountStore::loadRecord(int r)
{
    if (r < 1 || r > RecordCount)
        return m_file.noSuchRecord(StoreFile::Access::Read, r, RecordCount, unit());
    SlotReader reader(m_file.path());
    QStringList fresh(FieldCount);
    if (StoreResult read = reader.getAll(fresh, 0, FieldCount - 1, [r](int s) { return place(r, s); });
        !read.ok())
        return read;
    for (int s = 0; s < FieldCount; ++s) {
        m_tables[s][r] = fresh[s];
        m_text1[s] = Slot::trim(fresh[s]);
    }
    return {};
}

StoreResult AccountStore::saveRecord(int r)
{
    if (r < 1 || r > RecordCount)
        return m_file.noSuchRecord(StoreFile::Access::Save, r, RecordCount, unit());

    std::array<QString, FieldCount> fitted;
    for (int s = 0; s < FieldCount; ++s) {
        fitted[s] = Slot::fit(m_text1[s], SlotWidth); // cut or padded, not trimmed
        if (const QString bad = Slot::firstUnstorable(fitted[s]); !bad.isEmpty())
            return m_file.unstorable(fieldName(s), bad);
    }
    SlotWriter writer = m_file.writer();
    for (int s = 0; s < FieldCount; ++s)
        writer.put(place(r, s), fitted[s]);
    if (StoreResult saved = writer.commit(); !saved.ok())
        return saved;

    // The record is saved once the commit succeeds; should the read-back fail,
    // the row shows the slots as written and the failure is still reported.
    SlotReader reader(m_file.path());
    for (int s = 0; s < FieldCount; ++s) {
        m_tables[s][r] = fitted[s];
        reader.getInto(m_tables[s][r], place(r, s));
    }
    showRow(r, HiddenText::Clear);
    return reader.result();
}

void AccountStore::generate(MailService service)
{
    const GeneratedAccount account = AccountGenerator::generate(service);
    m_text1[1] = account.user;
    m_text1[2] = account.password;
    m_text1[3] = account.mailbox;
}

void AccountStore::showRow(int r, HiddenText hidden)
{
    m_lb[r] = Slot::trim(m_tables[0][r]);
    for (int b = 0; b < 3; ++b) {
        ShownText& box = m_rows[b][r];
        const QString value = Slot::trim(m_tables[b + 1][r]);
        box.visible = !value.isEmpty();
        // At load an empty slot only hides its box; a save shows what it wrote.
        if (box.visible || hidden == HiddenText::Clear)
            box.text = value;
    }
}

bool AccountStore::inUse(int r) const
{
    for (int s = 1; s < FieldCount; ++s) {
        if (!Slot::trim(m_tables[s][r]).isEmpty())
            return true;
    }
    return false;
}
