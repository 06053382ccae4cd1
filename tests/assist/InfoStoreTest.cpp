/*
 * Tests InfoStore, which keeps eight groups of 21 text slots as GBK bytes in one file, each slot a
 * 100-byte room at a 1-based position given by InfoStore::place. The fixture gives each test a
 * fresh temporary data directory and a fresh store. ensureAndLoad creates the file with group 1's
 * placeholder texts and fills records(); load rereads one group from disk into both the caller's
 * list and records(); save writes one group's rooms and updates records(). The tests pin the byte
 * layout, trimming on read, that loading never writes, and that failed or refused calls leave both
 * the file and records() as they were.
 */
#include "assist/InfoStore.h"

#include "core/Gbk.h"
#include "core/SharedState.h"
#include "core/SlotFile.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Puts `text` as GBK bytes at a 1-based position of a file image.
void patch(QByteArray& bytes, qint64 pos, const QString& text)
{
    // Because pos is 1-based, the bytes start at offset pos - 1. The call overwrites exactly as
    // many bytes as the encoding has, so an image keeps its length when the text lies inside it.
    const QByteArray gbk = Gbk::encode(text);
    bytes.replace(pos - 1, gbk.size(), gbk);
}

QString blankRoom()
{
    // One room as an unwritten slot looks after the file is created: 100 spaces.
    return QString(100, QLatin1Char(' '));
}

} // namespace

class InfoStoreTest : public ::testing::Test
{
protected:
    QString path() const { return dir.file(InfoStore::fileName()); }
    // Group g as the file holds it now.
    QStringList group(int g)
    {
        QStringList texts;
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros cannot return from a
        // function that returns a value.
        EXPECT_TRUE(store.load(g, texts).ok()) << "group " << g;
        return texts;
    }
    TempDataDir dir;
    InfoStore store;
};

TEST_F(InfoStoreTest, FirstUseCreatesGroupOneWithPlaceholders)
{
    ASSERT_FALSE(QFileInfo::exists(dir.path()));
    ASSERT_TRUE(store.ensureAndLoad().ok());
    EXPECT_EQ(store.path(), path());

    const QByteArray bytes = readBytes(path());
    // Worked layout: slot 21 of group 8 starts at 1-based byte 18900 and runs 100 bytes to 18999,
    // so the file is exactly 18999 bytes long.
    ASSERT_EQ(bytes.size(), 18900 + 100 - 1);            // slot 21 of group 8 owns 18900 to 18999
    // The first 2199 bytes come before slot 1 of group 1 at 2200, and creation leaves them zero.
    EXPECT_EQ(bytes.left(2199), QByteArray(2199, '\0')); // never written

    const QString group1[22] = {
        {},
        QStringLiteral("User name"),
        QStringLiteral("Password"),
        QStringLiteral("Mailbox"),
        QStringLiteral("Nickname"),
        {},
        QStringLiteral("添加-1"),
        QStringLiteral("添加-2"),
        QStringLiteral("Phone"),
        QStringLiteral("Mobile"),
        QStringLiteral("Fax"),
        QStringLiteral("123456789"),
        {},
        QStringLiteral("添加-3"),
        QStringLiteral("添加-4"),
        QStringLiteral("张三"),
        QStringLiteral("Address"),
        QStringLiteral("Website"),
        {},
        {},
        QStringLiteral("添加-5"),
        QStringLiteral("添加-6"),
    };
    // Index 0 is unused at both levels, so groups 1 to 8 give 9 entries and slots 1 to 21 give 22.
    ASSERT_EQ(store.records().size(), 9);
    ASSERT_EQ(store.records()[1].size(), 22);
    for (int k = 1; k <= 21; ++k) {
        EXPECT_EQ(Slot::trim(gbkAt(bytes, InfoStore::place(1, k).pos, 100)), group1[k]) << "slot " << k;
        EXPECT_EQ(store.records()[1][k], group1[k]) << "slot " << k; // 5, 12, 18, 19 empty
    }
    EXPECT_EQ(group(1), store.records()[1]);
    for (int g = 2; g <= 8; ++g) {
        EXPECT_EQ(store.records()[g], QStringList(22)) << g;
        for (int k = 1; k <= 21; ++k)
            EXPECT_EQ(gbkAt(bytes, InfoStore::place(g, k).pos, 100), blankRoom()) << g << "/" << k;
    }

    // The sample chat number has nine digits and the sample name two Chinese characters.
    EXPECT_EQ(group1[11].size(), 9);
    EXPECT_EQ(Gbk::encode(group1[15]).size(), 4);
}

TEST_F(InfoStoreTest, PlacesFollowEachOtherAcrossGroups)
{
    // Each group spans 21 rooms of 100 bytes, or 2100 bytes. So place(3,1) = 2200 + 2×2100 = 6400,
    // place(3,21) = 6400 + 20×100 = 8400, and place(8,21) = 2200 + 7×2100 + 2000 = 18900.
    EXPECT_EQ(InfoStore::place(1, 1).pos, 2200);
    EXPECT_EQ(InfoStore::place(3, 1).pos, 6400);
    EXPECT_EQ(InfoStore::place(3, 21).pos, 8400);
    EXPECT_EQ(InfoStore::place(8, 21).pos, 18900);
    // Slot 21 of one group ends where slot 1 of the next begins.
    for (int g = 1; g < 8; ++g)
        EXPECT_EQ(InfoStore::place(g, 21).pos + InfoStore::place(g, 21).room, InfoStore::place(g + 1, 1).pos);
}

TEST_F(InfoStoreTest, LoadGivesTrimmedValuesAndEmptyBlankOnes)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    QByteArray bytes = readBytes(path());
    patch(bytes, InfoStore::place(4, 1).pos, QStringLiteral("  前后有空格  "));
    patch(bytes, InfoStore::place(4, 2).pos, QStringLiteral("\u3000全角空格在前"));
    patch(bytes, InfoStore::place(4, 3).pos, QStringLiteral("       "));   // only spaces
    // Each of these Chinese characters takes two GBK bytes, so fifty of them fill the whole
    // 100-byte room and leave no padding.
    patch(bytes, InfoStore::place(4, 21).pos, QString(50, QChar(0x4E2D))); // fills its room
    writeBytes(path(), bytes);

    // The patch was written behind the store's back, so records() keeps what ensureAndLoad read
    // until load is called for group 4.
    EXPECT_EQ(store.records()[4], QStringList(22)); // read when the store loaded
    const QStringList texts = group(4);
    EXPECT_EQ(store.records()[4], texts);
    struct Case
    {
        int k;
        QString shown; // empty: the field is hidden
        const char* why;
    };
    const Case cases[] = {
        {1, QStringLiteral("前后有空格"), "spaces around a value are trimmed"},
        {2, QStringLiteral("\u3000全角空格在前"), "a full-width space is kept"},
        {3, {}, "a slot of spaces counts as empty"},
        {21, QString(50, QChar(0x4E2D)), "fifty Chinese characters read back whole"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts[c.k], c.shown) << c.why;
    // Slot 20 was not patched and still holds its blank room, which reads as empty.
    EXPECT_EQ(texts[20], QString());
    EXPECT_TRUE(readBytes(path()) == bytes); // loading writes nothing
}

TEST_F(InfoStoreTest, SaveWritesExactlyTheCurrentGroup)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    QStringList texts = group(3);
    const QByteArray before = readBytes(path());

    // The room keeps only its first 50 characters, so slot 2 reads back as longText.left(50).
    const QString longText = QString(50, QLatin1Char('x')) + QStringLiteral("cut"); // 53 characters
    texts[1] = QStringLiteral("  spaced  ");
    texts[2] = longText;
    texts[7] = QString(50, QChar(0x6587)); // 100 bytes, all of the room
    texts[21] = QStringLiteral("最后");
    ASSERT_TRUE(store.save(3, texts).ok());

    const QByteArray after = readBytes(path());
    // The single range of 2100 bytes from 6400 covers all 21 rooms of group 3 and nothing else.
    EXPECT_TRUE(onlyRoomsChanged(before, after, {{6400, 2100}})); // kept 6400 to 8400 of group 3
    // Stored as typed, trimmed only when read.
    EXPECT_TRUE(gbkAt(after, 6400, 100).startsWith(QStringLiteral("  spaced  ")));
    EXPECT_EQ(Slot::trim(gbkAt(after, 6500, 100)), longText.left(50));
    EXPECT_EQ(gbkAt(after, 7000, 100), QString(50, QChar(0x6587)));

    // The group follows the file.
    const QStringList& saved = store.records()[3];
    EXPECT_EQ(saved[1], QStringLiteral("spaced"));
    EXPECT_EQ(saved[2], longText.left(50));
    EXPECT_EQ(saved[21], QStringLiteral("最后"));
    // Slot 5 of group 3 was never given text, so it stays empty after the save.
    EXPECT_EQ(saved[5], QString());
    EXPECT_EQ(group(3), saved);

    // A shorter value over a longer one leaves nothing of the longer behind.
    texts[2] = QStringLiteral("短");
    ASSERT_TRUE(store.save(3, texts).ok());
    // group(3) rereads the file, so this checks the bytes on disk and not only records().
    EXPECT_EQ(group(3)[2], QStringLiteral("短"));
}

TEST_F(InfoStoreTest, SavingAnEmptyGroupBlanksEverySlot)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());
    ASSERT_TRUE(store.save(1, QStringList(22)).ok());
    for (int k = 1; k <= 21; ++k)
        EXPECT_EQ(gbkAt(readBytes(path()), InfoStore::place(1, k).pos, 100), blankRoom()) << k;
    EXPECT_EQ(store.records()[1], QStringList(22));
    EXPECT_TRUE(onlyRoomsChanged(before, readBytes(path()), {{2200, 2100}}));
}

TEST_F(InfoStoreTest, ExistingFilesAreUsedUnchanged)
{
    struct Case
    {
        QByteArray bytes;
        QString slot1;
        QString slot8;
        const char* why;
    };
    // The image stops at 2950, inside slot 8 (2900 to 2999). Slots 1 and 8 still read back, while
    // slots 9 to 21 lie wholly past the end and read as empty.
    QByteArray truncated(2950, '\0');
    patch(truncated, 2200, QStringLiteral("截断前"));
    patch(truncated, 2900, QStringLiteral("Phone")); // slot 8 runs past the end
    const Case cases[] = {
        {truncated, QStringLiteral("截断前"), QStringLiteral("Phone"), "truncated inside slot 8"},
        {QByteArray(), {}, {}, "empty file"},
        {QByteArray(18999, ' '), {}, {}, "every slot blank"},
        {QByteArray(18999, '\0'), {}, {}, "every byte zero"},
    };
    // The directory is made first so writeBytes can put each image in place. Each case then checks
    // that ensureAndLoad uses the existing bytes as they are.
    ASSERT_TRUE(ensureDataDir().ok());
    for (const Case& c : cases) {
        writeBytes(path(), c.bytes);
        InfoStore s;
        EXPECT_TRUE(s.ensureAndLoad().ok()) << c.why;
        EXPECT_TRUE(readBytes(path()) == c.bytes) << c.why;
        EXPECT_EQ(s.records()[1][1], c.slot1) << c.why;
        EXPECT_EQ(s.records()[1][8], c.slot8) << c.why;
        for (int k = 9; k <= 21; ++k)
            EXPECT_EQ(s.records()[1][k], QString()) << c.why << " slot " << k;
    }
}

TEST_F(InfoStoreTest, UndecodableBytesAreShownButNeverStoredBackAsQuestionMarks)
{
    ASSERT_TRUE(ensureDataDir().ok());
    // The image is 5000 bytes of spaces, so groups 1 and 2 read as blank apart from the two
    // patched slots.
    QByteArray foreign(5000, ' ');
    foreign.replace(2200 - 1, 4,
                    "\xA1\x7F"
                    "ab"); // A1 cannot lead 7F: not a GBK character
    patch(foreign, 2300, QStringLiteral("好"));
    writeBytes(path(), foreign);
    ASSERT_TRUE(store.ensureAndLoad().ok());
    EXPECT_TRUE(readBytes(path()) == foreign);
    QStringList texts = store.records()[1];
    EXPECT_TRUE(texts[1].startsWith(QChar(QChar::ReplacementCharacter)));
    EXPECT_TRUE(texts[1].endsWith(QStringLiteral("ab")));
    EXPECT_EQ(texts[2], QStringLiteral("好"));

    // Saving the group as loaded would turn the bad bytes into "?": refused,
    // naming the slot, until the user mends it.
    const StoreResult r = store.save(1, texts);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(QStringLiteral("第1格"))) << r.message().toStdString();
    EXPECT_TRUE(readBytes(path()) == foreign);

    // Once the undecodable start is replaced, the same group saves.
    texts[1] = QStringLiteral("ab");
    EXPECT_TRUE(store.save(1, texts).ok());
}

TEST_F(InfoStoreTest, FailedLoadChangesNothing)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QList<QStringList> records = store.records();
    // With the directory gone, every later read of the store file fails.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());

    QStringList texts = records[1];
    const StoreResult r = store.load(5, texts);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(InfoStore::fileName()));
    // On failure, neither the caller's list nor records() takes anything from the attempt.
    EXPECT_EQ(texts, records[1]);
    EXPECT_EQ(store.records(), records);
}

TEST_F(InfoStoreTest, FailedSaveReportsAndChangesNothing)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QList<QStringList> kept = store.records();
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());

    QStringList texts = kept[1];
    texts[4] = QStringLiteral("新昵称");
    texts[5] = QStringLiteral("new");
    const StoreResult r = store.save(1, texts);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(InfoStore::fileName()));
    EXPECT_FALSE(QFileInfo::exists(dir.path())); // the directory is not brought back
    EXPECT_EQ(store.records(), kept);
    EXPECT_EQ(store.records()[1][4], QStringLiteral("Nickname"));
}

TEST_F(InfoStoreTest, RefusesWhatItCannotStore)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());
    const QList<QStringList> kept = store.records();

    QStringList texts = kept[1];
    // U+1F600 has no GBK form. The refusal message names the character itself, its code point and
    // the slot.
    texts[9] = QString::fromUtf16(u"笑脸\U0001F600");
    StoreResult r = store.save(1, texts);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(QString::fromUtf16(u"\U0001F600"))) << r.message().toStdString();
    EXPECT_TRUE(r.message().contains(QStringLiteral("U+1F600")));
    EXPECT_TRUE(r.message().contains(QStringLiteral("第9格")));

    // Group numbers outside 1 to 8 are refused by both load and save, and load leaves the caller's
    // list unchanged.
    for (int g : {0, 9, -1}) {
        QStringList untouched = kept[1];
        EXPECT_FALSE(store.load(g, untouched).ok()) << g;
        EXPECT_EQ(untouched, kept[1]) << g;
        EXPECT_FALSE(store.save(g, kept[1]).ok()) << g;
    }
    // None of the refused calls touched the file or records().
    EXPECT_TRUE(readBytes(path()) == before);
    EXPECT_EQ(store.records(), kept);
    EXPECT_EQ(store.records()[1][9], QStringLiteral("Mobile"));

    // A plain question mark is an ordinary character.
    texts[9] = QStringLiteral("what?");
    EXPECT_TRUE(store.save(1, texts).ok());
    EXPECT_EQ(store.records()[1][9], QStringLiteral("what?"));
}

TEST_F(InfoStoreTest, DirectoryThatCannotBeMadeIsReported)
{
    // A plain file at the data directory's path stops the directory from being made, and
    // ensureAndLoad must leave that file's bytes alone.
    writeBytes(dir.path(), "a file where the directory should be");
    const StoreResult r = store.ensureAndLoad();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(readBytes(dir.path()), QByteArray("a file where the directory should be"));

    // A directory under the store's name is not a store file and is left alone.
    QFile::remove(dir.path());
    // mkpath makes a directory at the store file's own path.
    ASSERT_TRUE(QDir().mkpath(path()));
    InfoStore s;
    EXPECT_FALSE(s.ensureAndLoad().ok());
    EXPECT_TRUE(QFileInfo(path()).isDir());
}
