/*
 * Checks ClipStore's fixed-layout file. It has one 2000-byte room per clipping from 1 to 100 at
 * steps of 2100 bytes, holding GBK text padded with spaces and separated by 100-byte gaps of
 * zeros. The tests cover creating the file with its default clipping, and counting non-empty
 * clippings. They cover saves that change only their own room while the record keeps the trimmed
 * text, and damaged or short files that are used as they are. Failed and refused saves must leave
 * both file and memory alone, a file deleted while running must come back on save, and an unusable
 * data directory must be reported.
 */
#include "clippings/ClipStore.h"

#include "core/SharedState.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Positions are counted from 1. Clipping 100's room covers positions 210000 to 211999, so the last
// byte has index 211998 and the file is 211999 bytes long.
constexpr qsizetype FileLength = 100 * 2100 + 2000 - 1; // ends with the room of clipping 100

// The room of clipping p as a start position and a length, in the form onlyRoomsChanged takes.
Room clipRoom(int p)
{
    return {ClipStore::place(p).pos, 2000};
}

} // namespace

class ClipStoreTest : public ::testing::Test
{
protected:
    QString path() const { return dir.file(ClipStore::fileName()); }

    StoreResult write(int p, const QString& text) { return store.save(p, text); }

    TempDataDir dir;
    ClipStore store;
};

TEST_F(ClipStoreTest, FirstUseCreatesTheDefaultFile)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    EXPECT_EQ(store.path(), path());
    const QByteArray bytes = readBytes(path());
    ASSERT_EQ(bytes.size(), FileLength);
    EXPECT_EQ(bytes.left(2099), QByteArray(2099, '\0')); // positions 1-2099 are never written
    // Clipping p's room ends at position p*2100+1999. The next 100 bytes, up to the next room at
    // (p+1)*2100, must be zeros.
    for (int p = 1; p < 100; ++p)
        ASSERT_EQ(bytes.mid(p * 2100 + 2000 - 1, 100), QByteArray(100, '\0')) << "gap after clipping " << p;
    // 15 characters in 30 bytes, then spaces to the end of the room.
    EXPECT_EQ(gbkAt(bytes, 2100, 2000), ClipStore::defaultClipping() + QString(2000 - 30, QLatin1Char(' ')));
    for (int p = 2; p <= 100; ++p)
        ASSERT_EQ(gbkAt(bytes, p * 2100, 2000), QString(2000, QLatin1Char(' '))) << p;

    // Records are indexed by clipping number 1 to 100, so index 0 is unused and the size is 101.
    ASSERT_EQ(store.records().size(), 101);
    EXPECT_EQ(store.records()[1], QStringLiteral("文章、记事本、记事等粘贴此处。"));
    for (int p = 2; p <= 100; ++p)
        ASSERT_EQ(store.records()[p], QString()) << p;
    EXPECT_EQ(store.usedCount(), 1);

    // Loading a file that already exists must leave it byte for byte as it was.
    ClipStore again;
    ASSERT_TRUE(again.ensureAndLoad().ok());
    EXPECT_EQ(readBytes(path()), bytes);
}

TEST_F(ClipStoreTest, NonEmptyClippingsAreCounted)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    for (int p = 2; p <= 100; ++p)
        ASSERT_TRUE(write(p, QStringLiteral("第%1篇").arg(p)).ok());
    EXPECT_EQ(store.usedCount(), 100);

    ClipStore full;
    ASSERT_TRUE(full.ensureAndLoad().ok());
    EXPECT_EQ(full.usedCount(), 100);

    // Text of spaces only counts as empty. Emptying clippings 40 and 1 takes the count from 100 to
    // 98, and a fresh load agrees.
    ASSERT_TRUE(write(40, QString(10, QLatin1Char(' '))).ok()); // spaces only: empty
    ASSERT_TRUE(write(1, QString()).ok());
    EXPECT_EQ(store.usedCount(), 98);
    ClipStore fewer;
    ASSERT_TRUE(fewer.ensureAndLoad().ok());
    EXPECT_EQ(fewer.records()[40], QString());
    EXPECT_EQ(fewer.usedCount(), 98);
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
        EXPECT_EQ(store.records()[5], c.stored) << c.why;
        // The room holds what Slot::fit makes of the typed text, while the record and a load give
        // the trimmed form. 1000 two-byte characters fill all 2000 bytes.
        EXPECT_EQ(gbkAt(readBytes(path()), 5 * 2100, 2000).left(1000), Slot::fit(c.typed, 1000)) << c.why;

        // The preset value shows whether load actually wrote the output.
        QString read = QStringLiteral("unchanged");
        ASSERT_TRUE(store.load(5, read).ok()) << c.why;
        EXPECT_EQ(read, c.stored) << c.why;
    }
    EXPECT_EQ(store.records()[1], ClipStore::defaultClipping());
}

TEST_F(ClipStoreTest, DamagedAndTruncatedFilesAreUsedUnchanged)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray made = readBytes(path());
    QByteArray garbage(FileLength, '\0');
    // Every byte is at 0x80 or above, so nothing in the file is ASCII.
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>(0x80 + (i * 37) % 128);
    struct Case
    {
        QByteArray bytes;
        int used;
        const char* why;
    };
    const Case cases[] = {
        {made.left(3000), 1, "cut inside clipping 1"},
        {QByteArray(), 0, "empty file"},
        {garbage, 100, "not GBK text at all"},
    };
    for (const Case& c : cases) {
        writeBytes(path(), c.bytes);
        ClipStore damaged;
        EXPECT_TRUE(damaged.ensureAndLoad().ok()) << c.why;
        // Loading a damaged file never rewrites it.
        EXPECT_EQ(readBytes(path()), c.bytes) << c.why;
        EXPECT_EQ(damaged.usedCount(), c.used) << c.why;
        for (int p = 1; p <= 100; ++p)
            ASSERT_LE(damaged.records()[p].size(), 1000) << c.why;

        QString read;
        ASSERT_TRUE(damaged.load(2, read).ok()) << c.why;
        ASSERT_TRUE(damaged.save(2, QStringLiteral("新的")).ok()) << c.why;
        const QByteArray after = readBytes(path());
        QByteArray expected = c.bytes;
        // Saving clipping 2 into a short file extends the file with zeros. The expected bytes are
        // padded the same way, so only room 2 may differ.
        if (expected.size() < after.size())
            expected.append(after.size() - expected.size(),
                            '\0'); // a save past the end grows the file with zeros
        EXPECT_TRUE(onlyRoomsChanged(expected, after, {clipRoom(2)})) << c.why;
        EXPECT_EQ(damaged.records()[2], QStringLiteral("新的")) << c.why;
    }
}

TEST_F(ClipStoreTest, FailedWriteReportsAndChangesNothing)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    QString read;
    ASSERT_TRUE(store.load(1, read).ok());
    // Removing the whole data directory makes both the save and the load fail.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());

    const StoreResult r = store.save(1, QStringLiteral("新文章"));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(ClipStore::fileName())) << r.message().toStdString();
    EXPECT_EQ(store.records()[1], ClipStore::defaultClipping());
    EXPECT_EQ(store.usedCount(), 1);
    // A failed save does not recreate the removed directory.
    EXPECT_FALSE(QFileInfo::exists(dir.path()));

    read = QStringLiteral("编辑中");
    EXPECT_FALSE(store.load(1, read).ok());
    // A failed load leaves its output argument as it was.
    EXPECT_EQ(read, QStringLiteral("编辑中"));
    EXPECT_EQ(store.records()[1], ClipStore::defaultClipping());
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
    // Characters with no GBK form, and clipping numbers outside 1 to 100, are refused. The message
    // names the code point or the number.
    const Case cases[] = {
        {3, QString::fromUtf16(u"好\U0001F600"), QStringLiteral("U+1F600"), "emoji"},
        {3, QStringLiteral("안녕"), QStringLiteral("U+C548"), "Hangul has no GBK form"},
        {0, QStringLiteral("x"), QStringLiteral("0"), "no clipping being edited"},
        {101, QStringLiteral("x"), QStringLiteral("101"), "past clipping 100"},
    };
    for (const Case& c : cases) {
        const StoreResult r = store.save(c.p, c.text);
        EXPECT_FALSE(r.ok()) << c.why;
        EXPECT_TRUE(r.message().contains(c.inMessage)) << c.why << ": " << r.message().toStdString();
    }
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(store.records()[3], QString());

    QString read = QStringLiteral("keep");
    EXPECT_FALSE(store.load(0, read).ok());
    EXPECT_FALSE(store.load(101, read).ok());
    EXPECT_EQ(read, QStringLiteral("keep"));

    // A file deleted while running comes back with its default clipping and
    // the saved one, so that neither the edit nor clipping 1 is lost.
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_TRUE(write(3, QStringLiteral("x")).ok());
    EXPECT_TRUE(onlyRoomsChanged(before, readBytes(path()), {{3 * 2100, 2000}}));
    EXPECT_EQ(store.records()[3], QStringLiteral("x"));
}

TEST_F(ClipStoreTest, UnusableDataDirectoryIsReportedAndShowsNothing)
{
    // A plain file at the data directory's path blocks the directory from being used.
    writeBytes(dir.path(), "in the way");
    const StoreResult r = store.ensureAndLoad();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(QStringLiteral("MorrowleafData"))) << r.message().toStdString();
    EXPECT_EQ(store.records()[1], QString()); // the default was never stored
    EXPECT_EQ(store.usedCount(), 0);
    EXPECT_FALSE(write(1, QStringLiteral("x")).ok());
    // The blocking file is left untouched by both the failed load and the failed save.
    EXPECT_EQ(readBytes(dir.path()), QByteArray("in the way"));
}
