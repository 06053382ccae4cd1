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

constexpr qsizetype FileLength = 100 * 200 + 150 + 48 - 1; // ends with the mailbox room of record 100

QRegularExpression whole(const QString& pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

// The four 48-byte rooms of record r.
std::vector<Room> recordRooms(int r)
{
    std::vector<Room> rooms;
    for (int s = 0; s < AccountStore::FieldCount; ++s)
        rooms.push_back({AccountStore::place(r, s).pos, 48});
    return rooms;
}

} // namespace

class AccountStoreTest : public ::testing::Test
{
protected:
    QString path() const { return dir.file(AccountStore::fileName()); }

    // Types a record into the edit boxes and saves it.
    StoreResult save(int r, const QString& label, const QString& user, const QString& password,
                     const QString& mailbox)
    {
        store.Text1(0) = label;
        store.Text1(1) = user;
        store.Text1(2) = password;
        store.Text1(3) = mailbox;
        return store.saveRecord(r);
    }

    TempDataDir dir;
    AccountStore store;
};

TEST_F(AccountStoreTest, FirstUseCreatesTheDefaultFile)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    EXPECT_EQ(store.AccountFile(), path());
    const QByteArray bytes = readBytes(path());
    ASSERT_EQ(bytes.size(), FileLength);
    EXPECT_EQ(bytes.left(199), QByteArray(199, '\0')); // positions 1-199 are never written
    for (int r = 1; r <= 100; ++r) {
        for (int s = 0; s < 4; ++s) {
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
        EXPECT_EQ(store.LB(r), QString());
        EXPECT_FALSE(store.T1(r).visible || store.T2(r).visible || store.T3(r).visible) << r;
    }
    EXPECT_EQ(store.LTs(), QStringLiteral("已搜藏3组用户信息，剩余97个"));

    // A second start uses the file as it is.
    AccountStore again;
    ASSERT_TRUE(again.ensureAndLoad().ok());
    EXPECT_EQ(readBytes(path()), bytes);
    EXPECT_EQ(again.LTs(), store.LTs());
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
        EXPECT_EQ(store.LB(c.r), c.label);
        const ShownText* boxes[] = {&store.T1(c.r), &store.T2(c.r), &store.T3(c.r)};
        const QString patterns[] = {c.user, c.password, c.mailbox};
        for (int b = 0; b < 3; ++b) {
            EXPECT_TRUE(boxes[b]->visible);
            EXPECT_TRUE(whole(patterns[b]).match(boxes[b]->text).hasMatch())
                << "record " << c.r << ": " << boxes[b]->text.toStdString();
        }
        ASSERT_TRUE(store.loadRecord(c.r).ok());
        EXPECT_EQ(store.Text1(0), c.label);
        EXPECT_EQ(store.Text1(1), store.T1(c.r).text);
        EXPECT_EQ(store.Text1(3), store.T3(c.r).text);
    }
}

TEST_F(AccountStoreTest, SaveWritesOnlyItsRecordAndRefreshesItsRow)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());
    const QString lts = store.LTs();

    const QString full = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四"); // 24: 48 bytes
    ASSERT_TRUE(save(50, QStringLiteral("贴吧"), QStringLiteral("  Ab12345  "), full,
                     QStringLiteral("\u3000abc@126.com"))
                    .ok());

    const QByteArray after = readBytes(path());
    EXPECT_TRUE(onlyRoomsChanged(before, after, recordRooms(50))); // the 2 bytes behind stay zero
    EXPECT_EQ(gbkAt(after, AccountStore::place(50, 2).pos, 48), full);

    // The tables hold the padded slots, the row their trimmed values.
    EXPECT_EQ(store.AccountUsers()[50], Slot::fit(QStringLiteral("  Ab12345  "), 24));
    EXPECT_EQ(store.LB(50), QStringLiteral("贴吧"));
    EXPECT_EQ(store.T1(50).text, QStringLiteral("Ab12345"));
    EXPECT_EQ(store.T2(50).text, full);
    EXPECT_EQ(store.T3(50).text, QStringLiteral("\u3000abc@126.com"));
    EXPECT_TRUE(store.T1(50).visible && store.T2(50).visible && store.T3(50).visible);
    EXPECT_EQ(store.LTs(), lts); // not recounted
    // The edit boxes keep what was typed.
    EXPECT_EQ(store.Text1(1), QStringLiteral("  Ab12345  "));

    store.Text1(1).clear();
    ASSERT_TRUE(store.loadRecord(50).ok());
    EXPECT_EQ(store.Text1(0), QStringLiteral("贴吧"));
    EXPECT_EQ(store.Text1(1), QStringLiteral("Ab12345"));
    EXPECT_EQ(store.Text1(2), full);
    EXPECT_EQ(store.Text1(3), QStringLiteral("\u3000abc@126.com"));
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
        ASSERT_TRUE(store.loadRecord(9).ok());
        EXPECT_EQ(store.Text1(1), c.loaded) << c.why;
        EXPECT_EQ(store.T1(9).text, c.loaded) << c.why;
        EXPECT_EQ(store.T1(9).visible, !c.loaded.isEmpty()) << c.why;
    }
}

TEST_F(AccountStoreTest, OnlyRecordsWithAValueAreCountedAndShown)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    ASSERT_TRUE(save(2, QString(), QString(), QString(), QString()).ok()); // emptied
    ASSERT_TRUE(save(9, QStringLiteral("标签"), QString(), QString(), QString()).ok());
    ASSERT_TRUE(save(10, QString(), QString(), QStringLiteral("p4ss"), QString()).ok());
    ASSERT_TRUE(save(11, QString(), QString(), QString(), QStringLiteral("x@163.com")).ok());

    // A save shows what it wrote: the emptied boxes are hidden and empty.
    EXPECT_FALSE(store.T1(2).visible || store.T2(2).visible || store.T3(2).visible);
    EXPECT_EQ(store.T1(2).text, QString());
    EXPECT_EQ(store.LTs(), QStringLiteral("已搜藏3组用户信息，剩余97个"));

    AccountStore again;
    again.T1(9).text = QStringLiteral("旧"); // a hidden box keeps its old text at load
    ASSERT_TRUE(again.ensureAndLoad().ok());
    EXPECT_EQ(again.LTs(), QStringLiteral("已搜藏4组用户信息，剩余96个")); // 6, 7, 10 and 11

    struct Row
    {
        int r;
        QString label;
        bool t1, t2, t3;
    };
    const Row rows[] = {
        {9, QStringLiteral("标签"), false, false, false}, // label only: not counted
        {10, QString(), false, true, false},
        {11, QString(), false, false, true},
        {2, QString(), false, false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(again.LB(row.r), row.label) << row.r;
        EXPECT_EQ(again.T1(row.r).visible, row.t1) << row.r;
        EXPECT_EQ(again.T2(row.r).visible, row.t2) << row.r;
        EXPECT_EQ(again.T3(row.r).visible, row.t3) << row.r;
    }
    EXPECT_EQ(again.T1(9).text, QStringLiteral("旧"));
    EXPECT_EQ(again.T2(10).text, QStringLiteral("p4ss"));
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
        QString lts;
        const char* why;
    };
    const Case cases[] = {
        {made.left(1000), QStringLiteral("已搜藏1组用户信息，剩余99个"), "truncated after record 4"},
        {QByteArray(), QStringLiteral("已搜藏0组用户信息，剩余100个"), "empty file"},
        {garbage, QString(), "not GBK text at all"},
    };
    for (const Case& c : cases) {
        writeBytes(path(), c.bytes);
        AccountStore damaged;
        EXPECT_TRUE(damaged.ensureAndLoad().ok()) << c.why;
        EXPECT_EQ(readBytes(path()), c.bytes) << c.why;
        if (!c.lts.isEmpty()) {
            EXPECT_EQ(damaged.LTs(), c.lts) << c.why;
        }
        for (int r = 1; r <= 100; ++r)
            ASSERT_LE(damaged.T1(r).text.size(), 24) << c.why;

        // A save still changes only its record; past the end it grows the file with zeros.
        damaged.Text1(1) = QStringLiteral("新的");
        ASSERT_TRUE(damaged.saveRecord(3).ok()) << c.why;
        const QByteArray after = readBytes(path());
        EXPECT_EQ(damaged.T1(3).text, QStringLiteral("新的")) << c.why;
        QByteArray expected = c.bytes;
        if (expected.size() < after.size())
            expected.append(after.size() - expected.size(), '\0');
        EXPECT_TRUE(onlyRoomsChanged(expected, after, recordRooms(3))) << c.why;
    }
}

TEST_F(AccountStoreTest, FailedSaveReportsAndChangesNothing)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    ASSERT_TRUE(store.loadRecord(6).ok());
    const QStringList users = store.AccountUsers();
    const ShownText row = store.T1(6);
    const QString lts = store.LTs();
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());

    store.Text1(1) = QStringLiteral("Qw12345");
    const StoreResult saved = store.saveRecord(6);
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.message().contains(AccountStore::fileName())) << saved.message().toStdString();
    EXPECT_EQ(store.AccountUsers(), users);
    EXPECT_EQ(store.T1(6).text, row.text);
    EXPECT_TRUE(store.T1(6).visible);
    EXPECT_EQ(store.LTs(), lts);
    EXPECT_EQ(store.Text1(1), QStringLiteral("Qw12345"));
    EXPECT_FALSE(QFileInfo::exists(dir.path())); // nothing was created in its place

    // Loading fails the same way and keeps the boxes.
    EXPECT_FALSE(store.loadRecord(7).ok());
    EXPECT_EQ(store.Text1(1), QStringLiteral("Qw12345"));
}

TEST_F(AccountStoreTest, RefusedSavesLeaveFileAndMemoryAlone)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());
    const QStringList mails = store.AccountMails();
    struct Case
    {
        int r;
        int box;
        QString text;
        QString inMessage;
        const char* why;
    };
    const Case cases[] = {
        {6, 3, QString::fromUtf16(u"me\U0001F600@126.com"), QStringLiteral("U+1F600"),
         "emoji in the mailbox"},
        {6, 1, QStringLiteral("한국"), QStringLiteral("用户名"), "Hangul has no GBK form"},
        {6, 0, QString(QChar(0xD83D)), QStringLiteral("标签"), "a lone surrogate"},
        {0, 1, QStringLiteral("x"), QStringLiteral("0"), "record 0 is not a record"},
        {101, 1, QStringLiteral("x"), QStringLiteral("101"), "past record 100"},
    };
    for (const Case& c : cases) {
        store.Text1(c.box) = c.text;
        const StoreResult r = store.saveRecord(c.r);
        EXPECT_FALSE(r.ok()) << c.why;
        EXPECT_TRUE(r.message().contains(c.inMessage)) << c.why << ": " << r.message().toStdString();
        EXPECT_EQ(store.Text1(c.box), c.text) << c.why;
        store.Text1(c.box).clear();
    }
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(store.AccountMails(), mails);
    EXPECT_FALSE(store.loadRecord(0).ok());
    EXPECT_FALSE(store.loadRecord(101).ok());

    // A file deleted while running comes back with its default records and
    // the saved one, so that neither the edit nor the other records are lost.
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_TRUE(save(6, QString(), QStringLiteral("x"), QString(), QString()).ok());
    EXPECT_TRUE(onlyRoomsChanged(before, readBytes(path()), recordRooms(6)));
    EXPECT_EQ(store.T1(6).text, QStringLiteral("x"));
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
        EXPECT_EQ(blocked.LTs(), QStringLiteral("已搜藏0组用户信息，剩余100个")) << c.why;
        EXPECT_EQ(blocked.LB(2), QString()) << c.why; // no defaults shown that were never stored
        blocked.Text1(1) = QStringLiteral("x");
        EXPECT_FALSE(blocked.saveRecord(2).ok()) << c.why;
    }
    EXPECT_TRUE(QFileInfo(dir.file(AccountStore::fileName())).isDir());
}

TEST_F(AccountStoreTest, GenerateFillsOnlyTheThreeValueBoxes)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());
    store.Text1(0) = QStringLiteral("论坛");
    struct Case
    {
        MailService service;
        QString domain;
    };
    const Case cases[] = {{MailService::Mail126, Settings::mail126Domain()},
                          {MailService::Mail163, Settings::mail163Domain()}};
    QStringList users;
    for (const Case& c : cases) {
        store.generate(c.service);
        EXPECT_EQ(store.Text1(0), QStringLiteral("论坛"));
        EXPECT_TRUE(whole(QStringLiteral("[A-Z][a-z]{2}[0-9]{4,5}")).match(store.Text1(1)).hasMatch());
        EXPECT_TRUE(whole(QStringLiteral("([a-z][0-9]){4}[a-z]?")).match(store.Text1(2)).hasMatch());
        EXPECT_TRUE(store.Text1(3).endsWith(QStringLiteral("@") + c.domain));
        users << store.Text1(1);
    }
    EXPECT_NE(users[0], users[1]);
    EXPECT_EQ(readBytes(path()), before); // nothing is written until the user saves
}
