#include "clippings/ClipStore.h"

#include "core/SharedState.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

constexpr qsizetype FileLength = 100 * 2100 + 2000 - 1; // ends with the room of clipping 100

Room clipRoom(int p)
{
    return {ClipStore::place(p).pos, 2000};
}

} // namespace

class ClipStoreTest : public ::testing::Test
{
protected:
    QString path() const { return dir.file(ClipStore::fileName()); }

    StoreResult write(int p, const QString& text)
    {
        store.ClipIndex() = p;
        return store.writeClipping(text);
    }

    TempDataDir dir;
    ClipStore store;
};

TEST_F(ClipStoreTest, FirstUseCreatesTheDefaultFile)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    EXPECT_EQ(store.ClipFile(), path());
    const QByteArray bytes = readBytes(path());
    ASSERT_EQ(bytes.size(), FileLength);
    EXPECT_EQ(bytes.left(2099), QByteArray(2099, '\0')); // positions 1-2099 are never written
    for (int p = 1; p < 100; ++p)
        ASSERT_EQ(bytes.mid(p * 2100 + 2000 - 1, 100), QByteArray(100, '\0')) << "gap after clipping " << p;
    // 15 characters in 30 bytes, then spaces to the end of the room.
    EXPECT_EQ(gbkAt(bytes, 2100, 2000), ClipStore::defaultClipping() + QString(2000 - 30, QLatin1Char(' ')));
    for (int p = 2; p <= 100; ++p)
        ASSERT_EQ(gbkAt(bytes, p * 2100, 2000), QString(2000, QLatin1Char(' '))) << p;

    EXPECT_EQ(store.TextWz(1), QStringLiteral("文章、记事本、记事等粘贴此处。"));
    for (int p = 2; p <= 100; ++p)
        ASSERT_EQ(store.TextWz(p), QString()) << p;
    EXPECT_EQ(store.ClipCount(), 1);
    EXPECT_EQ(store.LTs(), QStringLiteral("已搜藏1个文章，剩余99个"));
    EXPECT_EQ(store.ClipIndex(), 0);

    ClipStore again;
    ASSERT_TRUE(again.ensureAndLoad().ok());
    EXPECT_EQ(readBytes(path()), bytes);
}

TEST_F(ClipStoreTest, CountLineCountsNonEmptyClippings)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    for (int p = 2; p <= 100; ++p)
        ASSERT_TRUE(write(p, QStringLiteral("第%1篇").arg(p)).ok());
    EXPECT_EQ(store.LTs(), QStringLiteral("已搜藏1个文章，剩余99个")); // writes do not recount

    ClipStore full;
    ASSERT_TRUE(full.ensureAndLoad().ok());
    EXPECT_EQ(full.ClipCount(), 100);
    EXPECT_EQ(full.LTs(), QStringLiteral("已搜藏100个文章，剩余0个"));

    ASSERT_TRUE(write(40, QString(10, QLatin1Char(' '))).ok()); // spaces only: empty
    ASSERT_TRUE(write(1, QString()).ok());
    ClipStore fewer;
    ASSERT_TRUE(fewer.ensureAndLoad().ok());
    EXPECT_EQ(fewer.TextWz(40), QString());
    EXPECT_EQ(fewer.LTs(), QStringLiteral("已搜藏98个文章，剩余2个"));
}

TEST_F(ClipStoreTest, WriteChangesOnlyItsClippingAndRefreshesItsRow)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    struct Case
    {
        QString typed;
        QString stored; // trimmed, as the row shows it and a read returns it
        const char* why;
    };
    const QString thousand = QString(1000, QChar(0x6587));
    const Case cases[] = {
        {QStringLiteral("  第一行\n第二行  "), QStringLiteral("第一行\n第二行"),
         "plain spaces trimmed, line breaks kept"},
        {thousand + QStringLiteral("多"), thousand, "cut to 1000; 2000 bytes fill the room"},
        {QStringLiteral("\u3000段首"), QStringLiteral("\u3000段首"), "full-width space kept"},
        {QStringLiteral("短"), QStringLiteral("短"), "shorter over longer leaves nothing behind"},
        {QString(5, QLatin1Char(' ')), QString(), "spaces only read as empty"},
    };
    for (const Case& c : cases) {
        const QByteArray before = readBytes(path());
        ASSERT_TRUE(write(5, c.typed).ok()) << c.why;
        EXPECT_TRUE(onlyRoomsChanged(before, readBytes(path()), {clipRoom(5)})) << c.why; // gaps stay zero
        EXPECT_EQ(store.TextWz(5), c.stored) << c.why;
        EXPECT_EQ(store.ClipBuffer(), Slot::fit(c.typed, 1000)) << c.why;

        QString read = QStringLiteral("unchanged");
        ASSERT_TRUE(store.readClipping(&read).ok()) << c.why;
        EXPECT_EQ(read, c.stored) << c.why;
    }
    EXPECT_EQ(store.TextWz(1), ClipStore::defaultClipping());
    EXPECT_EQ(store.LTs(), QStringLiteral("已搜藏1个文章，剩余99个"));
}

TEST_F(ClipStoreTest, DamagedAndTruncatedFilesAreUsedUnchanged)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray made = readBytes(path());
    QByteArray garbage(FileLength, '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>(0x80 + (i * 37) % 128);
    struct Case
    {
        QByteArray bytes;
        QString lts;
        const char* why;
    };
    const Case cases[] = {
        {made.left(3000), QStringLiteral("已搜藏1个文章，剩余99个"), "cut inside clipping 1"},
        {QByteArray(), QStringLiteral("已搜藏0个文章，剩余100个"), "empty file"},
        {garbage, QStringLiteral("已搜藏100个文章，剩余0个"), "not GBK text at all"},
    };
    for (const Case& c : cases) {
        writeBytes(path(), c.bytes);
        ClipStore damaged;
        EXPECT_TRUE(damaged.ensureAndLoad().ok()) << c.why;
        EXPECT_EQ(readBytes(path()), c.bytes) << c.why;
        EXPECT_EQ(damaged.LTs(), c.lts) << c.why;
        for (int p = 1; p <= 100; ++p)
            ASSERT_LE(damaged.TextWz(p).size(), 1000) << c.why;

        damaged.ClipIndex() = 2;
        QString read;
        ASSERT_TRUE(damaged.readClipping(&read).ok()) << c.why;
        ASSERT_TRUE(damaged.writeClipping(QStringLiteral("新的")).ok()) << c.why;
        const QByteArray after = readBytes(path());
        QByteArray expected = c.bytes;
        if (expected.size() < after.size())
            expected.append(after.size() - expected.size(),
                            '\0'); // a save past the end grows the file with zeros
        EXPECT_TRUE(onlyRoomsChanged(expected, after, {clipRoom(2)})) << c.why;
        EXPECT_EQ(damaged.TextWz(2), QStringLiteral("新的")) << c.why;
    }
}

TEST_F(ClipStoreTest, FailedWriteReportsAndChangesNothing)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    store.ClipIndex() = 1;
    QString read;
    ASSERT_TRUE(store.readClipping(&read).ok());
    const QString buffer = store.ClipBuffer();
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());

    const StoreResult r = store.writeClipping(QStringLiteral("新文章"));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(ClipStore::fileName())) << r.message().toStdString();
    EXPECT_EQ(store.TextWz(1), ClipStore::defaultClipping());
    EXPECT_EQ(store.ClipBuffer(), buffer);
    EXPECT_EQ(store.LTs(), QStringLiteral("已搜藏1个文章，剩余99个"));
    EXPECT_FALSE(QFileInfo::exists(dir.path()));

    read = QStringLiteral("编辑中");
    EXPECT_FALSE(store.readClipping(&read).ok());
    EXPECT_EQ(read, QStringLiteral("编辑中"));
    EXPECT_EQ(store.ClipBuffer(), buffer);
}

TEST_F(ClipStoreTest, RefusedWritesLeaveFileAndMemoryAlone)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());
    struct Case
    {
        int p;
        QString text;
        QString inMessage;
        const char* why;
    };
    const Case cases[] = {
        {3, QString::fromUtf16(u"好\U0001F600"), QStringLiteral("U+1F600"), "emoji"},
        {3, QStringLiteral("안녕"), QStringLiteral("U+C548"), "Hangul has no GBK form"},
        {0, QStringLiteral("x"), QStringLiteral("0"), "no clipping being edited"},
        {101, QStringLiteral("x"), QStringLiteral("101"), "past clipping 100"},
    };
    for (const Case& c : cases) {
        store.ClipIndex() = c.p;
        const StoreResult r = store.writeClipping(c.text);
        EXPECT_FALSE(r.ok()) << c.why;
        EXPECT_TRUE(r.message().contains(c.inMessage)) << c.why << ": " << r.message().toStdString();
    }
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(store.TextWz(3), QString());
    EXPECT_EQ(store.ClipBuffer(), QString(1000, QLatin1Char(' ')));

    QString read = QStringLiteral("keep");
    store.ClipIndex() = 0;
    EXPECT_FALSE(store.readClipping(&read).ok());
    EXPECT_EQ(read, QStringLiteral("keep"));

    // A file deleted while running comes back with its default clipping and
    // the saved one, so that neither the edit nor clipping 1 is lost.
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_TRUE(write(3, QStringLiteral("x")).ok());
    EXPECT_TRUE(onlyRoomsChanged(before, readBytes(path()), {{3 * 2100, 2000}}));
    EXPECT_EQ(store.TextWz(3), QStringLiteral("x"));
}

TEST_F(ClipStoreTest, UnusableDataDirectoryIsReportedAndShowsNothing)
{
    writeBytes(dir.path(), "in the way");
    const StoreResult r = store.ensureAndLoad();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(QStringLiteral("MorrowleafData"))) << r.message().toStdString();
    EXPECT_EQ(store.TextWz(1), QString()); // the default was never stored
    EXPECT_EQ(store.LTs(), QStringLiteral("已搜藏0个文章，剩余100个"));
    EXPECT_FALSE(write(1, QStringLiteral("x")).ok());
    EXPECT_EQ(readBytes(dir.path()), QByteArray("in the way"));
}
