#include "title/TitleStore.h"

#include "core/SharedState.h"
#include "core/SlotFile.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

class TitleStoreTest : public ::testing::Test
{
protected:
    QString path() const { return dir.file(TitleStore::fileName()); }
    TempDataDir dir;
    TitleStore store;
};

TEST_F(TitleStoreTest, FirstUseCreatesSamplesAndNames)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray bytes = readBytes(path());
    EXPECT_EQ(bytes.size(), 100 * 2440 + 60 * 40 - 1 + 40);
    EXPECT_EQ(bytes.left(2439), QByteArray(2439, '\0')); // the head is never written

    for (int s = 1; s <= 3; ++s)
        EXPECT_TRUE(TagNames[s].contains(QStringLiteral("示列"))) << s;
    EXPECT_EQ(TagNames[4], QStringLiteral("添加-4"));
    EXPECT_EQ(TagNames[100], QStringLiteral("添加-100"));

    // Tag 1 (the current tag) is in the boxes, with its variants in the slots the samples use.
    EXPECT_EQ(store.LBT(0), TagNames[1]);
    for (int k = 1; k <= 60; ++k) {
        const bool filled =
            (k >= 1 && k <= 3) || (k >= 11 && k <= 13) || (k >= 31 && k <= 33) || (k >= 41 && k <= 44);
        EXPECT_EQ(!store.LBT(k).isEmpty(), filled) << "slot " << k;
    }
    // Tags 4 to 100 hold nothing but their name.
    for (int k = 1; k <= 60; ++k)
        EXPECT_EQ(gbkAt(bytes, TitleStore::place(57, k).pos, 40), QString(40, QLatin1Char(' ')));
}

TEST_F(TitleStoreTest, SampleSlotsMatchTheirLayout)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const std::vector<int> used[3] = {
        {1, 2, 3, 11, 12, 13, 31, 32, 33, 41, 42, 43, 44},
        {1, 3, 4, 5, 6, 7, 11, 12, 13, 21, 23, 24, 25, 26, 31, 33, 34, 35, 36, 37, 41, 42, 43},
        {1,  2,  3,  4,  6,  11, 12, 13, 14, 15, 17, 18, 19, 21, 22, 23,
         27, 31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 51, 52},
    };
    for (int s = 1; s <= 3; ++s) {
        TagIndex = s;
        ASSERT_TRUE(store.loadTag().ok());
        std::vector<int> filled;
        for (int k = 1; k <= 60; ++k)
            if (!store.LBT(k).isEmpty())
                filled.push_back(k);
        EXPECT_EQ(filled, used[s - 1]) << "sample " << s;
    }
}

TEST_F(TitleStoreTest, ExistingFileIsUsedUnchanged)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    QByteArray bytes = readBytes(path());
    bytes.truncate(5000); // truncated: tag 2 onwards is missing
    writeBytes(path(), bytes);
    TitleStore again;
    EXPECT_TRUE(again.ensureAndLoad().ok());
    EXPECT_EQ(readBytes(path()), bytes);
    EXPECT_EQ(TagNames[3], QString()); // past the end reads as blank
}

TEST_F(TitleStoreTest, SaveWritesOneRecordAndReloadsNames)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    TagIndex = 57;
    ASSERT_TRUE(store.loadTag().ok());
    const QByteArray before = readBytes(path());

    store.LBT(0) = QStringLiteral("一二三四五六七八九十一二三四五六七八九十超长"); // 22 characters
    store.LBT(1) = QStringLiteral("  前后空格  ");
    store.LBT(2) = QStringLiteral("\u3000全角空格");
    store.LBT(60) = QStringLiteral("末尾");
    ASSERT_TRUE(store.saveTag().ok());

    const QByteArray after = readBytes(path());
    EXPECT_TRUE(onlyRoomsChanged(before, after, {{57 * 2440, 2440}}));
    EXPECT_EQ(TagNames[57], QStringLiteral("一二三四五六七八九十一二三四五六七八九十"));
    // The boxes keep the texts as typed until the next load.
    EXPECT_EQ(store.LBT(1), QStringLiteral("  前后空格  "));

    ASSERT_TRUE(store.loadTag().ok());
    EXPECT_EQ(store.LBT(0), TagNames[57]);
    EXPECT_EQ(store.LBT(1), QStringLiteral("前后空格"));
    EXPECT_EQ(store.LBT(2), QStringLiteral("\u3000全角空格"));
    EXPECT_EQ(store.LBT(60), QStringLiteral("末尾"));
    EXPECT_EQ(store.TitleSlots()[60], Slot::fit(QStringLiteral("末尾"), 20));

    // A shorter name over a longer one leaves nothing of the longer behind.
    store.LBT(0) = QStringLiteral("短");
    ASSERT_TRUE(store.saveTag().ok());
    EXPECT_EQ(TagNames[57], QStringLiteral("短"));
}

TEST_F(TitleStoreTest, FailedSaveReportsAndKeepsEverything)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());
    const QStringList names = TagNames;
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    store.LBT(0) = QStringLiteral("新名字");
    const StoreResult r = store.saveTag();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(TitleStore::fileName()));
    EXPECT_EQ(store.LBT(0), QStringLiteral("新名字"));
    EXPECT_EQ(TagNames, names);

    // Loading from the missing file fails the same way and keeps the boxes.
    EXPECT_FALSE(store.loadTag().ok());
    EXPECT_EQ(store.LBT(0), QStringLiteral("新名字"));
    EXPECT_FALSE(store.loadNames().ok());
    EXPECT_EQ(TagNames, names);
}

TEST_F(TitleStoreTest, UnwritableDirectorySkipsEveryStep)
{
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
    store.LBT(12) = QStringLiteral("好评") + QString::fromUtf16(u"\U0001F600");
    const StoreResult r = store.saveTag();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(QStringLiteral("U+1F600"))) << r.message().toStdString();
    EXPECT_TRUE(r.message().contains(QStringLiteral("第12个标题短语")));
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(store.LBT(12), QStringLiteral("好评") + QString::fromUtf16(u"\U0001F600"));
    // Past the 20 characters that are stored, anything goes.
    store.LBT(12) = QString(20, QChar(0x597D)) + QString::fromUtf16(u"\U0001F600");
    EXPECT_TRUE(store.saveTag().ok());
}
