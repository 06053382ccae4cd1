/*
 * Tests KeywordStore, which keeps keywords 1 to 100 as GBK text in fixed 80-byte slots of a file
 * in the data directory, with slot k starting at 1-based byte 100k. ensureAndLoad creates the file
 * with eight default keywords if it is missing, then loads records(). load rereads one slot from
 * disk and save writes one slot, both returning a StoreResult. The tests compare raw file bytes
 * before and after each call to show exactly which bytes change.
 */
#include "search/KeywordStore.h"

#include "core/Gbk.h"
#include "core/SlotFile.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Puts `text` as GBK bytes at a 1-based position of a file image.
void patch(QByteArray& bytes, qint64 pos, const QString& text)
{
    // The position is 1-based like the layout, hence pos - 1 as the QByteArray index.
    const QByteArray gbk = Gbk::encode(text);
    bytes.replace(pos - 1, gbk.size(), gbk);
}

// 100 × 100 + 80 − 1 = 10079, so the created file ends at the last byte of slot 100.
constexpr int FileSize = 10000 + 80 - 1; // keyword 100 owns 10000 to 10079

} // namespace

class KeywordStoreTest : public ::testing::Test
{
protected:
    QString path() const { return dir.file(KeywordStore::fileName()); }
    TempDataDir dir;
    KeywordStore store;
};

TEST_F(KeywordStoreTest, FirstUseCreatesTheEightDefaultKeywords)
{
    // The data directory does not exist yet, so ensureAndLoad has to make it as well as the file.
    ASSERT_FALSE(QFileInfo::exists(dir.path()));
    ASSERT_TRUE(store.ensureAndLoad().ok());
    EXPECT_EQ(store.path(), path());

    const QByteArray bytes = readBytes(path());
    ASSERT_EQ(bytes.size(), FileSize);
    // The 99 bytes before slot 1 stay zero, as does the gap from byte 100k + 80 to 100k + 99 after
    // each slot.
    EXPECT_EQ(bytes.left(99), QByteArray(99, '\0')); // never written
    for (int k = 1; k < 100; ++k) // the 20 bytes after each keyword are never written either
        EXPECT_EQ(bytes.mid(100 * k + 80 - 1, 20), QByteArray(20, '\0')) << k;

    // Index 0 is unused and rows 3 and 8 stay empty, leaving eight defaults. records() has 101
    // entries so it can be indexed by keyword number.
    QString expected[101];
    expected[1] = QStringLiteral("我的信息在哪里？");
    expected[2] = QStringLiteral("王菲近况");
    expected[4] = QStringLiteral("嫦娥三号");
    expected[5] = QStringLiteral("西藏旅游");
    expected[6] = QStringLiteral("廉洁风暴");
    expected[7] = QStringLiteral("最近新歌");
    expected[9] = QStringLiteral("化妆品");
    expected[10] = QStringLiteral("糖尿病");
    ASSERT_EQ(store.records().size(), 101);
    for (int k = 1; k <= 100; ++k) {
        EXPECT_EQ(store.records()[k], expected[k]) << k;
        EXPECT_EQ(Slot::trim(gbkAt(bytes, 100 * k, 80)), expected[k]) << k;
    }
    EXPECT_EQ(store.usedCount(), 8);
}

TEST_F(KeywordStoreTest, ExistingFilesAreUsedUnchanged)
{
    struct Case
    {
        QByteArray bytes;
        int used;
        const char* why;
    };
    // The 350 spaces end inside slot 3, which runs from byte 300 to 379, just after 丙. The store
    // counts 丙 as in use and does not pad the file.
    QByteArray truncated(350, ' '); // keywords 1 and 2 whole, 3 cut inside its slot
    patch(truncated, 100, QStringLiteral("甲"));
    patch(truncated, 200, QStringLiteral("乙"));
    patch(truncated, 300, QStringLiteral("丙"));
    const Case cases[] = {
        {QByteArray(FileSize, ' '), 0, "every keyword empty"},
        {QByteArray(), 0, "empty file"},
        {truncated, 3, "truncated inside keyword 3"},
    };
    ASSERT_TRUE(ensureDataDir().ok());
    for (const Case& c : cases) {
        writeBytes(path(), c.bytes);
        KeywordStore s;
        EXPECT_TRUE(s.ensureAndLoad().ok()) << c.why;
        // A file of any length is loaded as is: no defaults are written and its size is kept.
        EXPECT_TRUE(readBytes(path()) == c.bytes) << c.why;
        EXPECT_EQ(s.usedCount(), c.used) << c.why;
    }
}

TEST_F(KeywordStoreTest, ReadRecordTakesWhatTheFileHoldsNow)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    QByteArray bytes = readBytes(path());
    patch(bytes, 400, QStringLiteral("  改过的词      ")); // changed behind the store's back
    writeBytes(path(), bytes);

    EXPECT_EQ(store.records()[4], QStringLiteral("嫦娥三号")); // read when the store loaded
    QString keyword;
    // load rereads slot 4 from disk and updates records()[4] as well, while until then records()
    // kept what ensureAndLoad read.
    ASSERT_TRUE(store.load(4, keyword).ok());
    EXPECT_EQ(keyword, QStringLiteral("改过的词"));
    EXPECT_EQ(store.records()[4], QStringLiteral("改过的词"));
    EXPECT_TRUE(readBytes(path()) == bytes);
}

TEST_F(KeywordStoreTest, SaveWritesOneSlotAndKeepsTheCountLine)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    // 40 copies of one character plus two more give 42. Only the first 40 are kept, which fill the
    // 80 bytes since GBK takes two bytes per Chinese character.
    const QString longText = QString(40, QChar(0x8BCD)) + QStringLiteral("多出"); // 42 characters
    struct Case
    {
        int r;
        QString text;
        QString shown;
        const char* why;
    };
    const Case cases[] = {
        {3, QStringLiteral("新词"), QStringLiteral("新词"), "an empty row gets a keyword"},
        {12, longText, longText.left(40), "a keyword keeps its first 40 characters"},
        {13, QStringLiteral("  前后空格  "), QStringLiteral("前后空格"),
         "spaces around are trimmed on reading"},
        {9, QStringLiteral("短"), QStringLiteral("短"), "a shorter keyword over a longer one"},
        {10, QString(), QString(), "a keyword cleared"},
    };
    for (const Case& c : cases) {
        const QByteArray before = readBytes(path());
        ASSERT_TRUE(store.save(c.r, c.text).ok()) << c.why;
        const QByteArray after = readBytes(path());
        // Only the 80 bytes of slot r, starting at 100r, may differ.
        EXPECT_TRUE(onlyRoomsChanged(before, after, {{100 * c.r, 80}})) << c.why;
        EXPECT_EQ(store.records()[c.r], c.shown) << c.why;
        QString read;
        ASSERT_TRUE(store.load(c.r, read).ok());
        EXPECT_EQ(read, c.shown) << c.why;
    }
    // Stored as typed.
    EXPECT_TRUE(gbkAt(readBytes(path()), 1300, 80).startsWith(QStringLiteral("  前后空格  ")));
    // Records 3, 12 and 13 in use now, 10 not.
    EXPECT_EQ(store.usedCount(), 10);
}

TEST_F(KeywordStoreTest, SaveLeavesTheBytesAfterTheSlotAlone)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    QByteArray bytes = readBytes(path());
    // Index 579 is 1-based byte 580, so bytes 580 to 599, the gap after slot 5, get foreign
    // content that a full 80-byte write must not touch.
    bytes.replace(100 * 5 + 80 - 1, 20, QByteArray(20, 'z')); // left there by some other program
    writeBytes(path(), bytes);
    ASSERT_TRUE(store.save(5, QString(40, QChar(0x5B57))).ok());
    const QByteArray after = readBytes(path());
    EXPECT_TRUE(onlyRoomsChanged(bytes, after, {{500, 80}}));
    EXPECT_EQ(after.mid(579, 20), QByteArray(20, 'z'));
    EXPECT_EQ(store.records()[5], QString(40, QChar(0x5B57)));
}

TEST_F(KeywordStoreTest, FailedReadAndSaveReportAndChangeNothing)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QStringList kept = store.records();
    // With the directory removed, every later file access fails.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());

    StoreResult r = store.save(3, QStringLiteral("新词"));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(KeywordStore::fileName()));
    // The failed save does not recreate the directory, and its message names the file.
    EXPECT_FALSE(QFileInfo::exists(dir.path()));

    QString keyword = QStringLiteral("as it was");
    r = store.load(1, keyword);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(KeywordStore::fileName()));
    // A failed load leaves the caller's string as it was.
    EXPECT_EQ(keyword, QStringLiteral("as it was"));

    EXPECT_EQ(store.records(), kept);
    EXPECT_EQ(store.usedCount(), 8);
}

TEST_F(KeywordStoreTest, RefusesWhatItCannotStore)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());
    const QStringList kept = store.records();

    // The emoji has no GBK encoding, so save refuses it, names the character and writes nothing.
    const StoreResult bad = store.save(1, QString::fromUtf16(u"表情\U0001F600"));
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.message().contains(QString::fromUtf16(u"\U0001F600")));
    QString keyword;
    // Keyword numbers run 1 to 100, so both save and load refuse 0 and 101.
    for (int r : {0, 101}) {
        EXPECT_FALSE(store.save(r, QStringLiteral("词")).ok()) << r;
        EXPECT_FALSE(store.load(r, keyword).ok()) << r;
    }
    EXPECT_TRUE(readBytes(path()) == before);
    EXPECT_EQ(store.records(), kept);
    EXPECT_EQ(store.records()[1], QStringLiteral("我的信息在哪里？"));
}
