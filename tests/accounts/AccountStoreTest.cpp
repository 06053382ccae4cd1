/*
 * Checks AccountStore against the bytes of its file in a temporary data directory. First use
 * writes the default file, and records 2, 6 and 7 carry sample accounts. A save changes only the
 * four 48-byte rooms of its record, and texts are cut to 24 characters and trimmed. Damaged or
 * missing files are used as found, and blocked directories are reported. The fixture's helpers
 * save and reload one record, while readBytes, gbkAt and onlyRoomsChanged compare file contents
 * room by room.
 */
#include "accounts/AccountStore.h"

#include "core/Settings.h"
#include "core/SharedState.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// 100*200 + 150 is the 1-based start of record 100's mailbox room and 48 - 1 adds the rest of that
// room, giving 20197 bytes.
constexpr qsizetype FileLength = 100 * 200 + 150 + 48 - 1; // ends with the mailbox room of record 100

QRegularExpression whole(const QString& pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

// The four 48-byte rooms of record r.
std::vector<Room> recordRooms(int r)
{
    std::vector<Room> rooms;
    // Takes each slot's 1-based pos as the start of its room, the same way the byte checks do.
    for (int s = 0; s < AccountStore::FieldCount; ++s)
        rooms.push_back({AccountStore::place(r, s).pos, 48});
    return rooms;
}

} // namespace

class AccountStoreTest : public ::testing::Test
{
protected:
    QString path() const { return dir.file(AccountStore::fileName()); }

    StoreResult save(int r, const QString& label, const QString& user, const QString& password,
                     const QString& mailbox)
    {
        // The fields go in record order: label, user, password, mailbox.
        return store.save(r, {label, user, password, mailbox});
    }
    // Record r as the file holds it now.
    AccountRecord load(int r)
    {
        AccountRecord record;
        // EXPECT rather than ASSERT lets the caller go on, with a default record when the load
        // fails.
        EXPECT_TRUE(store.load(r, record).ok()) << "record " << r;
        return record;
    }

    // Members are built in declaration order, so dir exists before store is constructed.
    TempDataDir dir;
    AccountStore store;
};

TEST_F(AccountStoreTest, FirstUseCreatesTheDefaultFile)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    EXPECT_EQ(store.path(), path());
    const QByteArray bytes = readBytes(path());
    ASSERT_EQ(bytes.size(), FileLength);
    EXPECT_EQ(bytes.left(199), QByteArray(199, '\0')); // positions 1-199 are never written
    for (int r = 1; r <= 100; ++r) {
        for (int s = 0; s < 4; ++s) {
            // Each room is followed by two zero bytes. behind is the 1-based position just past
            // the room, read at 0-based index behind-1. The file ends with record 100's mailbox
            // room, so behind exceeds the size there and that check is skipped.
            const qint64 behind = AccountStore::place(r, s).pos + 48; // 1-based
            if (behind <= bytes.size()) {
                ASSERT_EQ(bytes.mid(behind - 1, 2), QByteArray(2, '\0')) << "record " << r << " slot " << s;
            }
        }
    }
    // Every record but 2, 6 and 7 is blank in all four slots.
    for (int r = 1; r <= 100; ++r) {
        if (r == 2 || r == 6 || r == 7)
            continue;
        for (int s = 0; s < 4; ++s)
            ASSERT_EQ(gbkAt(bytes, AccountStore::place(r, s).pos, 48), QString(48, QLatin1Char(' ')));
        EXPECT_EQ(store.records()[r], AccountRecord()) << r;
    }
    EXPECT_EQ(store.usedCount(), 3);

    // A second start uses the file as it is.
    AccountStore again;
    ASSERT_TRUE(again.ensureAndLoad().ok());
    // An existing file is only read: its bytes stay identical.
    EXPECT_EQ(readBytes(path()), bytes);
    EXPECT_EQ(again.records(), store.records());
}

TEST_F(AccountStoreTest, DefaultRecordsHaveTheirForms)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QString mail126 = QStringLiteral("@") + QRegularExpression::escape(Settings::mail126Domain());
    const QString mail163 = QStringLiteral("@") + QRegularExpression::escape(Settings::mail163Domain());
    struct Case
    {
        int r;
        QString label;
        QString user, password, mailbox; // patterns
    };
    const Case cases[] = {
        {2, QStringLiteral("网盘"), QStringLiteral("[A-Z][a-z]{3}"), QStringLiteral("[A-Z]{2}[0-9]{3}"),
         QStringLiteral("[A-Z][a-z]{3}[0-9]{2}") + mail163},
        {6, QStringLiteral("论坛"), QStringLiteral("[A-Z][a-z][0-9]{4}"), QStringLiteral("([a-z][0-9]){4}"),
         QStringLiteral("[A-Z][a-z][0-9]{3}") + mail126},
        {7, QString(), QStringLiteral("[A-Z][a-z][0-9]{3}"), QStringLiteral("([a-z][0-9]){4}"),
         QStringLiteral("[A-Z][a-z][0-9]{3}") + mail163},
    };
    for (const Case& c : cases) {
        const AccountRecord& record = store.records()[c.r];
        EXPECT_EQ(record.label, c.label);
        const QString patterns[] = {c.user, c.password, c.mailbox};
        // field(1) to field(3) are user, password and mailbox; the label, field(0), is compared
        // above.
        for (int s = 1; s <= 3; ++s)
            EXPECT_TRUE(whole(patterns[s - 1]).match(record.field(s)).hasMatch())
                << "record " << c.r << ": " << record.field(s).toStdString();
        EXPECT_TRUE(record.inUse());
        // Reading the record from the file must give the same as the list loaded at start.
        EXPECT_EQ(load(c.r), record);
    }
}

TEST_F(AccountStoreTest, SaveWritesOnlyItsRecordAndRefreshesItsRow)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());

    // 24 Chinese characters at two GBK bytes each fill the 48-byte room with nothing cut.
    const QString full = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四"); // 24: 48 bytes
    ASSERT_TRUE(save(50, QStringLiteral("贴吧"), QStringLiteral("  Ab12345  "), full,
                     QStringLiteral("\u3000abc@126.com"))
                    .ok());

    const QByteArray after = readBytes(path());
    EXPECT_TRUE(onlyRoomsChanged(before, after, recordRooms(50))); // the 2 bytes behind stay zero
    EXPECT_EQ(gbkAt(after, AccountStore::place(50, 2).pos, 48), full);

    // The file holds the slots as typed (padded, not trimmed), the record their trimmed values.
    EXPECT_EQ(gbkAt(after, AccountStore::place(50, 1).pos, 48), Slot::fit(QStringLiteral("  Ab12345  "), 48));
    const AccountRecord saved{QStringLiteral("贴吧"), QStringLiteral("Ab12345"), full,
                              QStringLiteral("\u3000abc@126.com")};
    EXPECT_EQ(store.records()[50], saved);
    // Record 50 joins 2, 6 and 7.
    EXPECT_EQ(store.usedCount(), 4);
    EXPECT_EQ(load(50), saved);
}

TEST_F(AccountStoreTest, SlotsAreCutTo24AndTrimmed)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    struct Case
    {
        QString typed;
        QString loaded;
        const char* why;
    };
    // The cases run in order on record 9, so each save overwrites the one before. The last case
    // writes one character over four spaces and must read back as s alone.
    const Case cases[] = {
        {QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"), QStringLiteral("abcdefghijklmnopqrstuvwx"),
         "cut to 24"},
        {QString(30, QChar(0x4E2D)), QString(24, QChar(0x4E2D)), "24 Chinese characters fill the room"},
        {QStringLiteral("  x  "), QStringLiteral("x"), "plain spaces trimmed"},
        {QStringLiteral("\u3000x\u3000"), QStringLiteral("\u3000x\u3000"), "full-width spaces kept"},
        {QString(23, QLatin1Char(' ')) + QStringLiteral("yz"), QStringLiteral("y"), "cut, then trimmed"},
        {QStringLiteral("    "), QString(), "spaces only read as empty"},
        {QStringLiteral("s"), QStringLiteral("s"), "shorter over longer leaves nothing behind"},
    };
    for (const Case& c : cases) {
        const QByteArray before = readBytes(path());
        ASSERT_TRUE(save(9, QString(), c.typed, QString(), QString()).ok()) << c.why;
        EXPECT_TRUE(onlyRoomsChanged(before, readBytes(path()), recordRooms(9))) << c.why;
        EXPECT_EQ(load(9).user, c.loaded) << c.why;
        EXPECT_EQ(store.records()[9].user, c.loaded) << c.why;
    }
}

TEST_F(AccountStoreTest, OnlyRecordsWithAValueAreCountedAndShown)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    ASSERT_TRUE(save(2, QString(), QString(), QString(), QString()).ok()); // emptied
    ASSERT_TRUE(save(9, QStringLiteral("标签"), QString(), QString(), QString()).ok());
    ASSERT_TRUE(save(10, QString(), QString(), QStringLiteral("p4ss"), QString()).ok());
    ASSERT_TRUE(save(11, QString(), QString(), QString(), QStringLiteral("x@163.com")).ok());

    // A save holds what it wrote: the emptied record is empty.
    EXPECT_EQ(store.records()[2], AccountRecord());
    // With record 2 emptied and record 9 holding only a label, the records in use are 6, 7, 10 and
    // 11.
    EXPECT_EQ(store.usedCount(), 4); // 6, 7, 10 and 11

    // A fresh store rereads the file, so the count comes from disk rather than from the first
    // store's memory.
    AccountStore again;
    ASSERT_TRUE(again.ensureAndLoad().ok());
    EXPECT_EQ(again.usedCount(), 4);

    struct Row
    {
        int r;
        QString label;
        bool t1, t2, t3; // which values are there
    };
    const Row rows[] = {
        {9, QStringLiteral("标签"), false, false, false}, // label only: not counted
        {10, QString(), false, true, false},
        {11, QString(), false, false, true},
        {2, QString(), false, false, false},
    };
    for (const Row& row : rows) {
        const AccountRecord& record = again.records()[row.r];
        EXPECT_EQ(record.label, row.label) << row.r;
        EXPECT_EQ(!record.user.isEmpty(), row.t1) << row.r;
        EXPECT_EQ(!record.password.isEmpty(), row.t2) << row.r;
        EXPECT_EQ(!record.mailbox.isEmpty(), row.t3) << row.r;
        EXPECT_EQ(record.inUse(), row.t1 || row.t2 || row.t3) << row.r;
    }
    EXPECT_EQ(again.records()[10].password, QStringLiteral("p4ss"));
}

TEST_F(AccountStoreTest, DamagedAndTruncatedFilesAreUsedUnchanged)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray made = readBytes(path());
    QByteArray garbage(FileLength, '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>(0x80 + (i * 37) % 128); // lead bytes without valid trails, 0xFF...
    struct Case
    {
        QByteArray bytes;
        int used; // -1: whatever the bytes make of it
        const char* why;
    };
    const Case cases[] = {
        {made.left(1000), 1, "truncated after record 4"},
        {QByteArray(), 0, "empty file"},
        {garbage, -1, "not GBK text at all"},
    };
    for (const Case& c : cases) {
        writeBytes(path(), c.bytes);
        AccountStore damaged;
        EXPECT_TRUE(damaged.ensureAndLoad().ok()) << c.why;
        EXPECT_EQ(readBytes(path()), c.bytes) << c.why;
        if (c.used >= 0) {
            EXPECT_EQ(damaged.usedCount(), c.used) << c.why;
        }
        for (int r = 1; r <= 100; ++r)
            ASSERT_LE(damaged.records()[r].user.size(), 24) << c.why;

        // A save still changes only its record; past the end it grows the file with zeros.
        ASSERT_TRUE(damaged.save(3, {.user = QStringLiteral("新的")}).ok()) << c.why;
        const QByteArray after = readBytes(path());
        EXPECT_EQ(damaged.records()[3].user, QStringLiteral("新的")) << c.why;
        // The file may grow with the save; padding the expected bytes with zeros to the new size
        // lets the room comparison treat the growth as zeros.
        QByteArray expected = c.bytes;
        if (expected.size() < after.size())
            expected.append(after.size() - expected.size(), '\0');
        EXPECT_TRUE(onlyRoomsChanged(expected, after, recordRooms(3))) << c.why;
    }
}

TEST_F(AccountStoreTest, FailedSaveReportsAndChangesNothing)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    AccountRecord record = load(6);
    const QList<AccountRecord> records = store.records();
    // With the whole data directory gone, the save must fail and must not create the directory
    // again.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());

    record.user = QStringLiteral("Qw12345");
    const StoreResult saved = store.save(6, record);
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.message().contains(AccountStore::fileName())) << saved.message().toStdString();
    EXPECT_EQ(store.records(), records);
    EXPECT_EQ(store.usedCount(), 3);
    EXPECT_FALSE(QFileInfo::exists(dir.path())); // nothing was created in its place

    // Loading fails the same way and keeps the record given.
    EXPECT_FALSE(store.load(7, record).ok());
    // The record passed to the failed load keeps the user set before.
    EXPECT_EQ(record.user, QStringLiteral("Qw12345"));
    EXPECT_EQ(store.records(), records);
}

TEST_F(AccountStoreTest, RefusedSavesLeaveFileAndMemoryAlone)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());
    const QList<AccountRecord> records = store.records();
    struct Case
    {
        int r;
        int box;
        QString text;
        QString inMessage;
        const char* why;
    };
    // Each case fills one field of an otherwise empty record. The message must name the field, the
    // code point that cannot be stored, or the record number out of range.
    const Case cases[] = {
        {6, 3, QString::fromUtf16(u"me\U0001F600@126.com"), QStringLiteral("U+1F600"),
         "emoji in the mailbox"},
        {6, 1, QStringLiteral("한국"), QStringLiteral("用户名"), "Hangul has no GBK form"},
        {6, 0, QString(QChar(0xD83D)), QStringLiteral("标签"), "a lone surrogate"},
        {0, 1, QStringLiteral("x"), QStringLiteral("0"), "record 0 is not a record"},
        {101, 1, QStringLiteral("x"), QStringLiteral("101"), "past record 100"},
    };
    for (const Case& c : cases) {
        AccountRecord record;
        record.field(c.box) = c.text;
        const StoreResult r = store.save(c.r, record);
        EXPECT_FALSE(r.ok()) << c.why;
        EXPECT_TRUE(r.message().contains(c.inMessage)) << c.why << ": " << r.message().toStdString();
    }
    // Checked after all the cases, so none of the refusals wrote to the file or touched the loaded
    // records.
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(store.records(), records);
    AccountRecord none;
    EXPECT_FALSE(store.load(0, none).ok());
    EXPECT_FALSE(store.load(101, none).ok());

    // A file deleted while running comes back with its default records and
    // the saved one, so that neither the edit nor the other records are lost.
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_TRUE(save(6, QString(), QStringLiteral("x"), QString(), QString()).ok());
    // Compared with the bytes from before, the recreated file is the default file except for
    // record 6.
    EXPECT_TRUE(onlyRoomsChanged(before, readBytes(path()), recordRooms(6)));
    EXPECT_EQ(store.records()[6].user, QStringLiteral("x"));
}

TEST_F(AccountStoreTest, UnusableDataDirectoryIsReportedAndShowsNothing)
{
    struct Case
    {
        QString blocker; // what stands where the store needs room
        const char* why;
    };
    const Case cases[] = {
        {dir.path(), "a file where the data directory should be"},
        {dir.file(AccountStore::fileName()), "a directory named like the store file"},
    };
    for (const Case& c : cases) {
        // Both kinds of earlier blocker are removed before each case; for any one case, at most
        // one of the two calls finds something.
        QDir(dir.path()).removeRecursively();
        QFile::remove(dir.path());
        if (c.blocker == dir.path()) {
            writeBytes(dir.path(), "in the way");
        } else {
            ASSERT_TRUE(QDir().mkpath(c.blocker));
        }
        AccountStore blocked;
        const StoreResult r = blocked.ensureAndLoad();
        EXPECT_FALSE(r.ok()) << c.why;
        EXPECT_FALSE(r.message().isEmpty()) << c.why;
        EXPECT_EQ(blocked.usedCount(), 0) << c.why;
        // Record 2 would show its sample label if defaults appeared without a file holding them.
        EXPECT_EQ(blocked.records()[2].label, QString()) << c.why; // no defaults shown that were never stored
        EXPECT_FALSE(blocked.save(2, {.user = QStringLiteral("x")}).ok()) << c.why;
    }
    // The second case's blocker is still in place after the loop, so the store did not replace it.
    EXPECT_TRUE(QFileInfo(dir.file(AccountStore::fileName())).isDir());
}
