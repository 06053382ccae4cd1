#pragma once

#include "core/SlotFile.h"
#include "core/StoreResult.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// One account record: label, user name, password and mailbox, as the file
// gives them back (trimmed), in the order of their slots.
struct AccountRecord
{
    QString label;
    QString user;
    QString password;
    QString mailbox;

    // Slot s: 0 label, 1 user name, 2 password, 3 mailbox.
    QString& field(int s) { return s == 0 ? label : s == 1 ? user : s == 2 ? password : mailbox; }
    const QString& field(int s) const { return s == 0 ? label : s == 1 ? user : s == 2 ? password : mailbox; }
    // Counted and listed when the user name, the password or the mailbox is
    // not empty; a label alone does not count.
    bool inUse() const { return !user.isEmpty() || !password.isEmpty() || !mailbox.isEmpty(); }

    bool operator==(const AccountRecord&) const = default;
};

// "mailData.dat": records r = 1 to 100 of four 24-character slots (label,
// user name, password, mailbox). Slot s of record r lies at 200*r + 50*s and
// owns 48 bytes; the 2 bytes behind every room and positions 1-199 are never
// written.
class AccountStore
{
public:
    static constexpr int RecordCount = 100;
    static constexpr int SlotWidth = 24;
    static constexpr int FieldCount = 4; // label, user name, password, mailbox
    static constexpr qint64 RecordSize = 200;
    static constexpr qint64 SlotSpacing = 50;

    static QString fileName() { return QStringLiteral("mailData.dat"); }
    static SlotPlace place(int r, int s) { return slotAt(r * RecordSize + s * SlotSpacing, SlotWidth); }
    // A new file: records 2, 6 and 7 filled, every other record blank.
    static void writeDefaults(SlotImage& image);

    AccountStore();

    // Ensure-and-load: creates the directory and the file with its default
    // records when missing, then reads all 100 records. Failing steps are
    // skipped; the first failure is returned for whoever wants to show it.
    StoreResult ensureAndLoad();
    // Record r (1 to 100) as the file holds it now, into `into` and records();
    // on failure both stay as they were.
    StoreResult load(int r, AccountRecord& into);
    // Writes the four texts (cut or padded to 24 characters, not trimmed)
    // into record r and reads it back into records(). On failure the file
    // and records() stay as they were.
    // Given the record as its editor read it (`expected`), refused as a
    // conflict when the file holds something else for it by then.
    StoreResult save(int r, const AccountRecord& account,
                     const std::optional<AccountRecord>& expected = std::nullopt);

    // Records 1 to 100 as last read or saved (entry 0 unused).
    const QList<AccountRecord>& records() const { return m_records; }
    // Records in use (see AccountRecord::inUse).
    int usedCount() const;

    const QString& path() const { return m_file.path(); }

private:
    StoreFile m_file;
    QList<AccountRecord> m_records;
};
