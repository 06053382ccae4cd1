/*
 * Tests that LinkStore keeps 100 link records in one GBK file. Record k starts at 1-based byte
 * 120*k and holds a 20-byte name slot followed by a 100-byte address slot. The tests check that
 * first use writes the thirty default sites and that existing files are read without being
 * rewritten. They check that each save rewrites only its own 120-byte room, how long names and
 * addresses are cut, and that failed or refused saves leave the file and the loaded records as
 * they were. Each test gets a fresh TempDataDir, so files and state are never shared between
 * tests.
 */
#include "links/LinkStore.h"

#include "core/Gbk.h"
#include "core/Settings.h"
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
    // The text is converted to GBK first so that a Chinese character takes its two stored bytes;
    // pos - 1 turns the 1-based file position into a QByteArray index.
    const QByteArray gbk = Gbk::encode(text);
    bytes.replace(pos - 1, gbk.size(), gbk);
}

// Record 100's address starts at 120*100 + 20 = 12020 and ends at 12020 + 100 - 1 = 12119. With
// 1-based positions, that last byte is also the file length.
constexpr int FileSize = 12020 + 100 - 1; // the address of record 100 owns 12020 to 12119

} // namespace

class LinkStoreTest : public ::testing::Test
{
protected:
    // The file name comes from LinkStore itself, so these expectations follow any change to it.
    QString path() const { return dir.file(LinkStore::fileName()); }
    TempDataDir dir;
    LinkStore store;
};

TEST_F(LinkStoreTest, FirstUseCreatesTheThirtyDefaultSites)
{
    // The directory must not exist yet, so this test covers creating it as well as creating the
    // file.
    ASSERT_FALSE(QFileInfo::exists(dir.path()));
    ASSERT_TRUE(store.ensureAndLoad().ok());
    EXPECT_EQ(store.path(), path());

    const QByteArray bytes = readBytes(path());
    ASSERT_EQ(bytes.size(), FileSize);
    // Positions 1 to 119 lie before record 1 at 120, so they must stay zero-filled.
    EXPECT_EQ(bytes.left(119), QByteArray(119, '\0')); // never written

    const auto& defaults = Settings::defaultLinks();
    // The list has 101 entries, so records()[k] is record k and entry 0 goes unused.
    ASSERT_EQ(store.records().size(), 101);
    for (int k = 1; k <= 100; ++k) {
        const QString name = k <= 30 ? QString::fromUtf16(defaults[k - 1].name) : QString();
        const QString url = k <= 30 ? QString::fromLatin1(defaults[k - 1].url) : QString();
        // Each record is checked twice: in the raw file bytes and in what the store loaded.
        EXPECT_EQ(Slot::trim(gbkAt(bytes, 120 * k, 20)), name) << k;
        EXPECT_EQ(Slot::trim(gbkAt(bytes, 120 * k + 20, 100)), url) << k;
        EXPECT_EQ(store.records()[k].name, name) << k;
        EXPECT_EQ(store.records()[k].url, url) << k;
    }
    EXPECT_EQ(store.records()[1].name, QStringLiteral("赶集网"));
    EXPECT_EQ(store.records()[30].name, QStringLiteral("KVOV信息发布"));
    EXPECT_EQ(store.usedCount(), 30);
}

TEST_F(LinkStoreTest, ExistingFilesAreUsedUnchanged)
{
    struct Case
    {
        QByteArray bytes;
        int used;
        const char* why;
    };
    // Record 5 ends at 120*5 + 119 = 719, so these 719 bytes hold records 1 to 5 exactly.
    QByteArray truncated(719, ' '); // records 1 to 5 whole, nothing after
    for (int k = 1; k <= 5; ++k)
        patch(truncated, 120 * k, QStringLiteral("站%1").arg(k));
    QByteArray addressesOnly(FileSize, ' ');
    // The address slot of record 7 starts at 120*7 + 20 = 860; its name slot stays blank.
    patch(addressesOnly, 120 * 7 + 20, QStringLiteral("http://example.org/"));
    const Case cases[] = {
        {QByteArray(FileSize, ' '), 0, "every record blank"},
        {QByteArray(FileSize, '\0'), 0, "every byte zero"},
        {QByteArray(), 0, "empty file"},
        {truncated, 5, "truncated after record 5"},
        {addressesOnly, 0, "an address without a name is free"},
    };
    ASSERT_TRUE(ensureDataDir().ok());
    for (const Case& c : cases) {
        writeBytes(path(), c.bytes);
        LinkStore s;
        EXPECT_TRUE(s.ensureAndLoad().ok()) << c.why;
        // The bytes must match exactly, so an empty or short file must not be padded to FileSize.
        EXPECT_TRUE(readBytes(path()) == c.bytes) << c.why;
        EXPECT_EQ(s.usedCount(), c.used) << c.why;
    }
    LinkStore s;
    // After the loop, the file on disk is the addressesOnly one.
    ASSERT_TRUE(s.ensureAndLoad().ok()); // the last file: its address is loaded all the same
    EXPECT_EQ(s.records()[7].url, QStringLiteral("http://example.org/"));
    EXPECT_EQ(s.records()[7].name, QString());
}

TEST_F(LinkStoreTest, SaveWritesOneRecordAndRecounts)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());

    ASSERT_TRUE(store.save(40, {QStringLiteral("新站"), QStringLiteral("https://example.org/a?b=c")}).ok());
    const QByteArray after = readBytes(path());
    // Record 40's room is 120*40 = 4800 plus 120 bytes; every other byte must be unchanged.
    // usedCount then goes from 30 defaults to 31.
    EXPECT_TRUE(onlyRoomsChanged(before, after, {{4800, 120}}));
    EXPECT_EQ(store.records()[40].name, QStringLiteral("新站"));
    EXPECT_EQ(store.records()[40].url, QStringLiteral("https://example.org/a?b=c"));
    EXPECT_EQ(store.usedCount(), 31);

    // What was saved is what a fresh load finds.
    LinkStore again;
    ASSERT_TRUE(again.ensureAndLoad().ok());
    EXPECT_EQ(again.records(), store.records());
    LinkRecord one;
    ASSERT_TRUE(again.load(40, one).ok());
    EXPECT_EQ(one, store.records()[40]);
}

TEST_F(LinkStoreTest, CutRules)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    // The prefix is 19 characters, so this address has 119 ASCII characters; only 90 of them
    // should be kept.
    const QString longAsciiUrl = QStringLiteral("http://example.org/") + QString(100, QLatin1Char('p'));
    const QString chineseUrl =
        QStringLiteral("http://例子.中国/") + QString(70, QChar(0x8DEF)); // 17 + 140 GBK bytes
    struct Case
    {
        int r;
        QString name;
        QString url;
        QString storedName;
        QString storedUrl;
        const char* why;
    };
    const Case cases[] = {
        {41, QStringLiteral("一二三四五六七八九十多余"), QStringLiteral("http://a/"),
         QStringLiteral("一二三四五六七八九十"), QStringLiteral("http://a/"),
         "a name keeps its first 10 characters"},
        {42, QStringLiteral("长网址"), longAsciiUrl, QStringLiteral("长网址"), longAsciiUrl.left(90),
         "an address keeps its first 90 characters"},
        {43, QStringLiteral("中文网址"), chineseUrl, QStringLiteral("中文网址"),
         QStringLiteral("http://例子.中国/") + QString(41, QChar(0x8DEF)), // 17 + 82 bytes
         "an address is cut at a character boundary inside its 100 bytes"},
        {44, QStringLiteral("  空格  "), QStringLiteral("  http://b/  "), QStringLiteral("空格"),
         QStringLiteral("http://b/"), "spaces around are trimmed on reading"},
    };
    for (const Case& c : cases) {
        const QByteArray before = readBytes(path());
        ASSERT_TRUE(store.save(c.r, {c.name, c.url}).ok()) << c.why;
        const QByteArray after = readBytes(path());
        EXPECT_TRUE(onlyRoomsChanged(before, after, {{120 * c.r, 120}})) << c.why;
        EXPECT_EQ(store.records()[c.r].name, c.storedName) << c.why;
        EXPECT_EQ(store.records()[c.r].url, c.storedUrl) << c.why;
        EXPECT_EQ(Slot::trim(gbkAt(after, 120 * c.r + 20, 100)), c.storedUrl) << c.why;
    }
    // Twenty-byte names never spill into the address slot.
    ASSERT_TRUE(store.save(45, {QString(12, QChar(0x540D)), QStringLiteral("http://c/")}).ok());
    EXPECT_EQ(store.records()[45].name, QString(10, QChar(0x540D)));
    EXPECT_EQ(store.records()[45].url, QStringLiteral("http://c/"));
}

TEST_F(LinkStoreTest, ClearingTheNameFreesTheRecordButKeepsTheAddress)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QString url = store.records()[3].url;
    // A name of only spaces trims to empty, which frees the record (30 becomes 29), yet its
    // address is still written.
    ASSERT_TRUE(store.save(3, {QStringLiteral("   "), url}).ok());
    EXPECT_EQ(store.records()[3].name, QString());
    EXPECT_EQ(store.usedCount(), 29);
    EXPECT_EQ(Slot::trim(gbkAt(readBytes(path()), 120 * 3 + 20, 100)), url);
}

TEST_F(LinkStoreTest, FailedSaveReportsAndChangesNothing)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QList<LinkRecord> records = store.records();
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());

    const StoreResult r = store.save(50, {QStringLiteral("新站"), QStringLiteral("http://x/")});
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(LinkStore::fileName()));
    EXPECT_FALSE(QFileInfo::exists(dir.path()));
    EXPECT_EQ(store.records(), records);
    EXPECT_EQ(store.usedCount(), 30);

    // Loading fails the same way and changes nothing.
    LinkRecord kept{QStringLiteral("留"), QStringLiteral("http://kept/")};
    // kept holds values beforehand, so this can show that a failed load leaves its output
    // untouched.
    EXPECT_FALSE(store.load(3, kept).ok());
    EXPECT_EQ(kept.name, QStringLiteral("留"));
    EXPECT_EQ(store.records(), records);
}

TEST_F(LinkStoreTest, RefusesWhatItCannotStore)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());
    const QList<LinkRecord> records = store.records();
    // U+1F600 has no GBK form, so encoding either field must fail.
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    struct Case
    {
        int r;
        QString name;
        QString url;
        const char* why;
    };
    const Case cases[] = {
        {5, QStringLiteral("站") + emoji, QStringLiteral("http://x/"), "a name without a GBK form"},
        {5, QStringLiteral("站"), QStringLiteral("http://x/") + emoji, "an address without a GBK form"},
        {5, QStringLiteral("站") + QChar(0), QStringLiteral("http://x/"),
         "a zero character reads back as a space"},
        {0, QStringLiteral("站"), QStringLiteral("http://x/"), "no record 0"},
        {101, QStringLiteral("站"), QStringLiteral("http://x/"), "no record 101"},
    };
    for (const Case& c : cases) {
        const StoreResult r = store.save(c.r, {c.name, c.url});
        EXPECT_FALSE(r.ok()) << c.why;
        EXPECT_FALSE(r.message().isEmpty()) << c.why;
    }
    // All five refusals together left every byte of the file and every loaded record unchanged.
    EXPECT_TRUE(readBytes(path()) == before);
    EXPECT_EQ(store.records(), records);
    EXPECT_EQ(store.records()[5].name, QStringLiteral("聪慧网"));
    LinkRecord none;
    EXPECT_FALSE(store.load(0, none).ok());
    EXPECT_FALSE(store.load(101, none).ok());
}
