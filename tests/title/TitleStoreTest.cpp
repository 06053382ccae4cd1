/*
 * Exercises TitleStore on a file in a temporary data directory. The first ensureAndLoad creates
 * the file with three sample tags and default names, and an existing file is used exactly as
 * found. save rewrites only one tag's record and reloads the names. Failures (a missing directory,
 * a file in the directory's place, characters without a GBK form, tags outside 1 to 100) must
 * report a message and leave both file and names as they were. The fixture's tag() reads through
 * the same store, so most checks read back what save wrote.
 */
#include "title/TitleStore.h"

#include "core/SlotFile.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

// dir is declared before store, so it is constructed first and destroyed last.
class TitleStoreTest : public ::testing::Test
{
protected:
    QString path() const { return dir.file(TitleStore::fileName()); }
    // Tag `tag` as the file holds it now.
    QStringList tag(int t)
    {
        QStringList texts;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns
        // void. On a failed load the caller's list is left as it was, so an empty list comes back.
        EXPECT_TRUE(store.load(t, texts).ok()) << "tag " << t;
        return texts;
    }
    TempDataDir dir;
    TitleStore store;
};

TEST_F(TitleStoreTest, FirstUseCreatesSamplesAndNames)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray bytes = readBytes(path());
    // Each tag's record is 61 rooms of 40 bytes, i.e. 2440 bytes, and a room's 1-based position is
    // given by TitleStore::place. The file ends where tag 100's room 60 ends: 244000 + 2400 - 1 +
    // 40 = 246439 bytes. The 2439 bytes before tag 1's record are the head.
    EXPECT_EQ(bytes.size(), 100 * 2440 + 60 * 40 - 1 + 40);
    EXPECT_EQ(bytes.left(2439), QByteArray(2439, '\0')); // the head is never written

    const QStringList& names = store.names();
    // 101 entries, so names[t] is tag t's name for t from 1 to 100.
    ASSERT_EQ(names.size(), 101);
    for (int s = 1; s <= 3; ++s)
        EXPECT_TRUE(names[s].contains(QStringLiteral("示列"))) << s;
    // Tags without a sample get a default name that carries their own number.
    EXPECT_EQ(names[4], QStringLiteral("添加-4"));
    EXPECT_EQ(names[100], QStringLiteral("添加-100"));

    // Tag 1 holds its name and its variants in the slots the samples use.
    const QStringList tag1 = tag(1);
    ASSERT_EQ(tag1.size(), 61);
    // Box 0 of a loaded tag is the same name that names() holds.
    EXPECT_EQ(tag1[0], names[1]);
    for (int k = 1; k <= 60; ++k) {
        // Sample 1 fills set A groups 1 and 2 with three phrases each, and set B groups 1 and 2
        // with three and four phrases. Group 3 of each set stays empty, which gives the 3 × 3 + 3
        // × 4 titles counted in TitleStatsTest.
        const bool filled =
            (k >= 1 && k <= 3) || (k >= 11 && k <= 13) || (k >= 31 && k <= 33) || (k >= 41 && k <= 44);
        EXPECT_EQ(!tag1[k].isEmpty(), filled) << "slot " << k;
    }
    // Tags 4 to 100 hold nothing but their name.
    for (int k = 1; k <= 60; ++k)
        EXPECT_EQ(gbkAt(bytes, TitleStore::place(57, k).pos, 40), QString(40, QLatin1Char(' ')));
}

TEST_F(TitleStoreTest, SampleSlotsMatchTheirLayout)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    // Group sizes follow from these lists. Sample 2's set A has 6, 3 and 5 phrases and its set B
    // has 6 and 3. Sample 3 has 5, 8, 4 and 8, 5, 2.
    const std::vector<int> used[3] = {
        {1, 2, 3, 11, 12, 13, 31, 32, 33, 41, 42, 43, 44},
        {1, 3, 4, 5, 6, 7, 11, 12, 13, 21, 23, 24, 25, 26, 31, 33, 34, 35, 36, 37, 41, 42, 43},
        {1,  2,  3,  4,  6,  11, 12, 13, 14, 15, 17, 18, 19, 21, 22, 23,
         27, 31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 51, 52},
    };
    for (int s = 1; s <= 3; ++s) {
        const QStringList texts = tag(s);
        std::vector<int> filled;
        for (int k = 1; k <= 60; ++k)
            if (!texts[k].isEmpty())
                filled.push_back(k);
        EXPECT_EQ(filled, used[s - 1]) << "sample " << s;
    }
}

TEST_F(TitleStoreTest, ExistingFileIsUsedUnchanged)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    QByteArray bytes = readBytes(path());
    // Tag 2's record begins at byte 4879, so a cut at 5000 keeps its name room but leaves tags 3
    // to 100 past the end.
    bytes.truncate(5000); // truncated: tag 2 onwards is missing
    writeBytes(path(), bytes);
    TitleStore again;
    EXPECT_TRUE(again.ensureAndLoad().ok());
    // ensureAndLoad neither extends nor rewrites a short file.
    EXPECT_EQ(readBytes(path()), bytes);
    EXPECT_EQ(again.names()[3], QString()); // past the end reads as blank
}

TEST_F(TitleStoreTest, SaveWritesOneRecordAndReloadsNames)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    QStringList texts = tag(57);
    const QByteArray before = readBytes(path());

    texts[0] = QStringLiteral("一二三四五六七八九十一二三四五六七八九十超长"); // 22 characters
    texts[1] = QStringLiteral("  前后空格  ");
    texts[2] = QStringLiteral("\u3000全角空格");
    texts[60] = QStringLiteral("末尾");
    ASSERT_TRUE(store.save(57, texts).ok());

    const QByteArray after = readBytes(path());
    EXPECT_TRUE(onlyRoomsChanged(before, after, {{57 * 2440, 2440}}));
    // Only 20 characters fit a 40-byte room, so the 22-character name is kept as its first 20.
    EXPECT_EQ(store.names()[57], QStringLiteral("一二三四五六七八九十一二三四五六七八九十"));
    EXPECT_EQ(Slot::decodeRoom(after.mid(TitleStore::place(57, 60).pos - 1, 40), 20),
              Slot::fit(QStringLiteral("末尾"), 20));

    const QStringList loaded = tag(57);
    EXPECT_EQ(loaded[0], store.names()[57]);
    // Leading and trailing ASCII spaces are gone after reloading, while the ideographic space
    // U+3000 at the front stays.
    EXPECT_EQ(loaded[1], QStringLiteral("前后空格"));
    EXPECT_EQ(loaded[2], QStringLiteral("\u3000全角空格"));
    EXPECT_EQ(loaded[60], QStringLiteral("末尾"));
    // asStored gives, for any typed text, what a save followed by a load returns. That makes every
    // box comparable this way, empty ones included.
    for (int k = 0; k < 61; ++k)
        EXPECT_EQ(loaded[k], TitleStore::asStored(texts[k])) << k;

    // A shorter name over a longer one leaves nothing of the longer behind.
    texts[0] = QStringLiteral("短");
    // The room is rewritten in full on each save, so a one-character name leaves none of the
    // earlier 20 behind.
    ASSERT_TRUE(store.save(57, texts).ok());
    EXPECT_EQ(store.names()[57], QStringLiteral("短"));
}

TEST_F(TitleStoreTest, FailedSaveReportsAndKeepsEverything)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QStringList names = store.names();
    QStringList texts = tag(1);
    // Removing the whole data directory makes the file unreachable between the load and the save.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    texts[0] = QStringLiteral("新名字");
    const StoreResult r = store.save(1, texts);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(TitleStore::fileName()));
    // names() keeps the last names loaded, not the unsaved new one.
    EXPECT_EQ(store.names(), names);

    // Loading from the missing file fails the same way and keeps the texts.
    EXPECT_FALSE(store.load(1, texts).ok());
    // The failed load did not clear the caller's list, so the edit made in it survives.
    EXPECT_EQ(texts[0], QStringLiteral("新名字"));
    EXPECT_FALSE(store.loadNames().ok());
    EXPECT_EQ(store.names(), names);
}

TEST_F(TitleStoreTest, UnwritableDirectorySkipsEveryStep)
{
    // A plain file at the data directory's path means the directory cannot be made. The store must
    // fail and leave that file's bytes exactly as they were.
    writeBytes(dir.path(), "a file where the directory should be");
    const StoreResult r = store.ensureAndLoad();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(QStringLiteral("MorrowleafData")));
    EXPECT_EQ(readBytes(dir.path()), QByteArray("a file where the directory should be"));
}

TEST_F(TitleStoreTest, CharactersWithoutAGbkFormAreRefusedNotLost)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());
    QStringList texts = tag(1);
    // An emoji has no GBK form. The message must name its code point and the box, here phrase 12.
    texts[12] = QStringLiteral("好评") + QString::fromUtf16(u"\U0001F600");
    const StoreResult r = store.save(1, texts);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(QStringLiteral("U+1F600"))) << r.message().toStdString();
    EXPECT_TRUE(r.message().contains(QStringLiteral("第12个标题短语")));
    EXPECT_EQ(readBytes(path()), before);
    // Past the 20 characters that are stored, anything goes.
    texts[12] = QString(20, QChar(0x597D)) + QString::fromUtf16(u"\U0001F600");
    EXPECT_TRUE(store.save(1, texts).ok());
}

TEST_F(TitleStoreTest, TagsOutsideOneToHundredAreRefused)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());
    QStringList texts = tag(1);
    // The tags just outside 1 to 100. Both save and load refuse them, and the message quotes the
    // number.
    for (int t : {0, 101}) {
        const StoreResult saved = store.save(t, texts);
        EXPECT_FALSE(saved.ok()) << t;
        EXPECT_TRUE(saved.message().contains(QString::number(t))) << saved.message().toStdString();
        EXPECT_FALSE(store.load(t, texts).ok()) << t;
    }
    // Neither refused save touched the file.
    EXPECT_EQ(readBytes(path()), before);
}
