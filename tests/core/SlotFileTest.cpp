/*
 * Exercises the fixed-width slot storage. Slot's helpers pad, cut and trim texts and encode them
 * into byte rooms, and ensureDataDir creates the data directory. SlotWriter collects put calls and
 * touches the file only on commit, which returns a StoreResult whose message names the file when
 * it fails. SlotReader opens a file once and answers get calls from it. The fixture tests run
 * inside a TempDataDir and read bytes back with the FileBytes helpers.
 */
#include "core/SlotFile.h"

#include "core/SharedState.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(Slot, FitPadsOrCutsUtf16Units)
{
    struct Case
    {
        QString in;
        int width;
        QString out;
    };
    // Short input is padded with spaces up to the width and long input is cut; a null string
    // becomes all spaces. Widths count UTF-16 units, not characters.
    const Case cases[] = {
        {QStringLiteral("ab"), 4, QStringLiteral("ab  ")},
        {QStringLiteral("abcdef"), 4, QStringLiteral("abcd")},
        {QStringLiteral("中文字符测试"), 3, QStringLiteral("中文字")},
        {QString(), 2, QStringLiteral("  ")},
        {QString::fromUtf16(u"\U0001F600"), 1, QString(QChar(0xD83D))}, // a surrogate pair counts two
    };
    for (const Case& c : cases)
        EXPECT_EQ(Slot::fit(c.in, c.width), c.out);
}

TEST(Slot, TrimRemovesOnlyPlainSpaces)
{
    EXPECT_EQ(Slot::trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(Slot::trim(QStringLiteral("    ")), QString());
    // Only the plain ASCII space is trimmed: the ideographic space U+3000 at the front stays, and
    // so do the tabs below.
    EXPECT_EQ(Slot::trim(QStringLiteral("\u3000标题 ")), QStringLiteral("\u3000标题"));
    EXPECT_EQ(Slot::trim(QStringLiteral("\tx\t")), QStringLiteral("\tx\t"));
}

TEST(Slot, RoomBytes)
{
    // N Chinese characters fill the whole 2N-byte room.
    const QByteArray full = Slot::encodeRoom(QStringLiteral("一二三四五"), 5, 10);
    EXPECT_EQ(full.size(), 10);
    EXPECT_EQ(Slot::decodeRoom(full, 5), QStringLiteral("一二三四五"));
    // A short text is padded with spaces to the room.
    EXPECT_EQ(Slot::encodeRoom(QStringLiteral("ab"), 5, 10), QByteArray("ab        "));
    // 90 Chinese characters in the 100-byte address room: cut at a character boundary.
    const QByteArray cut = Slot::encodeRoom(QString(90, QChar(0x4E2D)), 90, 100);
    EXPECT_EQ(cut.size(), 100);
    // Two bytes per character means only 50 of the 90 characters fit in 100 bytes; decoding at
    // width 90 then pads the missing 40 units with spaces.
    EXPECT_EQ(Slot::decodeRoom(cut, 90), QString(50, QChar(0x4E2D)) + QString(40, QLatin1Char(' ')));
    // An odd room cannot hold the last half: a space fills it.
    const QByteArray odd = Slot::encodeRoom(QString(10, QChar(0x4E2D)), 10, 7);
    // Room 7: three two-byte characters take 6 bytes, and the seventh byte is the space.
    EXPECT_EQ(odd, QByteArray("\xD6\xD0\xD6\xD0\xD6\xD0 "));
}

TEST(Slot, ReadingIgnoresLeftoversPastTheWidth)
{
    // An older program left the bytes of a longer text behind a shorter one.
    const QByteArray room = QByteArray("ab") + QByteArray(3, ' ') + QByteArray("stale");
    // Decoding stops at width 5, so the bytes of "stale" beyond it never show.
    EXPECT_EQ(Slot::decodeRoom(room, 5), QStringLiteral("ab   "));
    // Zero bytes read back as spaces, not as NUL characters.
    EXPECT_EQ(Slot::decodeRoom(QByteArray(4, '\0'), 4), QStringLiteral("    "));
}

class SlotFileTest : public ::testing::Test
{
protected:
    // A temporary directory per test; dir.file and dir.path name places inside it.
    TempDataDir dir;
};

TEST_F(SlotFileTest, EnsureDataDirCreatesOwnerOnlyDirectoryWithParents)
{
    // Two missing parents below the temporary root check that ensureDataDir creates the whole
    // chain.
    DataDir = dir.root() + QStringLiteral("/a/b/MorrowleafData");
    EXPECT_TRUE(ensureDataDir().ok());
    const QFileInfo info(DataDir);
    EXPECT_TRUE(info.isDir());
    // No group or other read or write bit may be set, so only the owner can use the directory.
    EXPECT_EQ(info.permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_TRUE(ensureDataDir().ok()); // already there
}

TEST_F(SlotFileTest, EnsureDataDirReportsAFileInTheWay)
{
    // A regular file where the directory should be makes ensureDataDir fail, and the message names
    // the directory.
    writeBytes(DataDir, "not a directory");
    const StoreResult r = ensureDataDir();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(QStringLiteral("MorrowleafData")));
}

TEST_F(SlotFileTest, NewFileHasZerosOutsideTheRoomsAndOwnerOnlyMode)
{
    ASSERT_TRUE(ensureDataDir().ok());
    const QString path = dir.file(QStringLiteral("x.dat"));
    SlotWriter w(path);
    // slotAt takes a 1-based position and a width: position 5 is byte index 4, and the room is
    // four bytes, twice the width of 2.
    w.put(slotAt(5, 2), QStringLiteral("中"));
    // The brace form here gives position 12, width 3 and a 4-byte room, so "xyz" plus one padding
    // space fills bytes 11 to 14.
    w.put({12, 3, 4}, QStringLiteral("xyz"));
    ASSERT_TRUE(w.commit().ok());
    // Bytes 0 to 3 and 8 to 10 were never put, so the new file holds zeros there; it ends where
    // the last room ends, at 15 bytes.
    EXPECT_EQ(readBytes(path), QByteArray("\0\0\0\0\xD6\xD0  \0\0\0xyz ", 15));
    const QFile::Permissions mode = QFileInfo(path).permissions();
    EXPECT_TRUE(mode.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(mode & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST_F(SlotFileTest, SaveChangesOnlyItsRoomsAndExtendsWithZeros)
{
    ASSERT_TRUE(ensureDataDir().ok());
    const QString path = dir.file(QStringLiteral("x.dat"));
    QByteArray before(200000, 'q'); // bigger than one copy chunk
    for (int i = 0; i < before.size(); ++i)
        before[i] = static_cast<char>('a' + i % 26);
    writeBytes(path, before);

    SlotWriter w(path);
    w.put(slotAt(65530, 4), QStringLiteral("跨块")); // straddles the 64 KiB chunk border
    w.put(slotAt(3, 1), QStringLiteral("Z"));
    w.put(slotAt(200010, 2), QStringLiteral("end")); // past the end: cut to 2, gap of zeros
    ASSERT_TRUE(w.commit().ok());

    const QByteArray after = readBytes(path);
    // Rooms are listed as 1-based position and byte length; the last one covers both the zero gap
    // and the new room.
    EXPECT_TRUE(onlyRoomsChanged(before, after, {{65530, 8}, {3, 2}, {200000, 14}}));
    EXPECT_EQ(gbkAt(after, 65530, 8), QStringLiteral("跨块    "));
    EXPECT_EQ(after.mid(2, 2), QByteArray("Z "));
    // Position 200010 is byte index 200009, and its four-byte room ends the file at 200013. The
    // nine bytes between the old end and the room are zeros.
    EXPECT_EQ(after.size(), 200013);
    EXPECT_EQ(after.mid(200000, 9), QByteArray(9, '\0'));
    // "end" was cut to width 2 and padded with two spaces to fill the 4-byte room.
    EXPECT_EQ(after.mid(200009, 4), QByteArray("en  "));
}

TEST_F(SlotFileTest, ReaderPadsPastTheEndAndReportsMissingFiles)
{
    ASSERT_TRUE(ensureDataDir().ok());
    const QString path = dir.file(QStringLiteral("short.dat"));
    writeBytes(path, "abcd");
    SlotReader r(path);
    ASSERT_TRUE(r.result().ok());
    // Position 3, width 3 reads "cd" from the 4-byte file and pads the unit past the end with a
    // space; a slot lying wholly past the end reads as spaces.
    EXPECT_EQ(r.get(slotAt(3, 3)), QStringLiteral("cd "));
    EXPECT_EQ(r.get(slotAt(100, 3)), QStringLiteral("   "));

    SlotReader missing(dir.file(QStringLiteral("none.dat")));
    EXPECT_FALSE(missing.result().ok());
    EXPECT_TRUE(missing.result().message().contains(QStringLiteral("none.dat")));
    // A reader whose file did not open answers with no value at all, not with spaces.
    EXPECT_FALSE(missing.get(slotAt(1, 1)).has_value());

    SlotReader directory(dir.path());
    EXPECT_FALSE(directory.result().ok());
}

TEST_F(SlotFileTest, FailedSaveLeavesTheFileAsItWas)
{
    ASSERT_TRUE(ensureDataDir().ok());
    const QString path = dir.file(QStringLiteral("x.dat"));
    writeBytes(path, "0123456789");
    // The directory is made read-only so that commit cannot write into it; a process whose rights
    // override that skips the test.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(dir.path()).isWritable())
        GTEST_SKIP() << "running with rights that ignore permissions";
    SlotWriter w(path);
    w.put(slotAt(1, 2), QStringLiteral("zz"));
    const StoreResult r = w.commit();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(QStringLiteral("x.dat")));
    // The failed commit leaves the original ten bytes exactly as they were.
    EXPECT_EQ(readBytes(path), QByteArray("0123456789"));
}

TEST_F(SlotFileTest, SaveIntoARemovedDirectoryFailsWithoutCreatingIt)
{
    ASSERT_TRUE(ensureDataDir().ok());
    // The directory is gone after ensureDataDir succeeded, and commit must fail rather than create
    // it again.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    SlotWriter w(dir.file(QStringLiteral("x.dat")));
    w.put(slotAt(1, 2), QStringLiteral("zz"));
    EXPECT_FALSE(w.commit().ok());
    EXPECT_FALSE(QFileInfo::exists(dir.path()));
}

TEST(Slot, FirstUnstorableCharacter)
{
    // Each case pairs a text with its first character that cannot be stored, or an empty string
    // when every character can be.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("中文 abc €\u3000"), QString()},
        {QStringLiteral("ab") + QString::fromUtf16(u"\U0001F600") + QStringLiteral("c"),
         QString::fromUtf16(u"\U0001F600")},
        {QStringLiteral("x\uAC00"), QStringLiteral("\uAC00")},                     // Hangul
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QString(QChar(0))}, // reads back as a space
        {QStringLiteral("bad\uFFFD"), QStringLiteral("\uFFFD")},                   // left by a damaged file
        {QString(QChar(0xD800)), QString(QChar(0xD800))},                          // a lone surrogate
    };
    for (const auto& [text, bad] : cases)
        EXPECT_EQ(Slot::firstUnstorable(text), bad) << text.toStdString();
    const StoreFile file(QStringLiteral("x.dat"), {}); // not placed yet: named by its file name
    const StoreResult r = file.unstorable(QStringLiteral("网址"), QStringLiteral("\uAC00"));
    // The message names the file, the field that holds the character, the character itself and its
    // code point.
    EXPECT_EQ(
        r.message(),
        QStringLiteral("无法保存文件 x.dat：网址中的字符“\uAC00”（U+AC00）没有 GBK 编码，请删去后再保存"));
}
