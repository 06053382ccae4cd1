#include "core/RandomSource.h"
#include "core/SharedState.h"
#include "core/SlotFile.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"
#include "support/WindowDriver.h"
#include "title/BT.h"
#include "title/TitleStore.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

class TitleWindowTest : public ::testing::Test
{
protected:
    TitleWindowTest() { w.show(); }

    QString path() const { return dir.file(TitleStore::fileName()); }
    template <class T = QWidget> T* control(const QString& name) { return WindowDriver::control<T>(w, name); }
    QLabel* message() { return WindowDriver::message(w); }
    void press(int command) { WindowDriver::press(w, command); }
    void type(int k, const QString& text) { WindowDriver::type(w.LBT(k), text); }
    void clearPhrases()
    {
        for (int k = 1; k <= 60; ++k)
            w.LBT(k)->clear();
    }

    TempDataDir dir;
    FakeDesktop desktop;
    BT w;
};

TEST_F(TitleWindowTest, LoadPlacesTheControlsAndLoadsTheCurrentTag)
{
    struct Place
    {
        const char* name;
        QRect rect;
    };
    const Place places[] = {
        {"LBT0", {525, 15, 245, 15}},   // the tag's name
        {"LBT1", {26, 62, 152, 14}},    // set A group 1, first row
        {"LBT10", {26, 197, 152, 14}},  // set A group 1, last row
        {"LBT11", {181, 62, 152, 14}},  // set A group 2
        {"LBT30", {336, 197, 152, 14}}, // set A group 3, last row
        {"LBT31", {512, 62, 152, 14}},  // set B group 1
        {"LBT45", {667, 122, 152, 14}}, // set B group 2, fifth row
        {"LBT60", {822, 197, 152, 14}}, // set B group 3, last row
        {"LBq", {496, 15, 20, 13}},     {"LBTxs", {103, 249, 448, 13}}, {"An1", {568, 244, 132, 24}},
        {"An2", {753, 244, 212, 25}},   {"AnB2", {753, 244, 212, 25}},
    };
    for (const Place& p : places) {
        QWidget* c = control(QString::fromLatin1(p.name));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->geometry(), p.rect) << p.name;
        EXPECT_EQ(c->parentWidget(), &w) << p.name;
    }
    EXPECT_EQ(w.geometry(), QRect((1024 - 1000) / 2, (768 - 283) / 2, 1000, 283));
    EXPECT_EQ(w.ButtonCount, 2);
    EXPECT_TRUE(w.AnB(1)->isHidden());

    // The first start created the file and filled the boxes with tag 1.
    ASSERT_TRUE(QFileInfo::exists(path()));
    EXPECT_TRUE(TagNames[1].contains(QStringLiteral("示列")));
    for (int k = 0; k <= 60; ++k) {
        EXPECT_FALSE(w.LBT(k)->isHidden()) << k;
        EXPECT_EQ(w.LBT(k)->text(), w.store().LBT(k)) << k;
    }
    EXPECT_EQ(w.LBT(0)->text(), TagNames[1]);
    EXPECT_TRUE(w.LBq->text().isEmpty());
    EXPECT_TRUE(w.LBTxs->text().isEmpty());
    EXPECT_TRUE(message()->isHidden());
}

TEST_F(TitleWindowTest, CommandsCarryTheirTooltips)
{
    QTest::mouseMove(w.An(1), QPoint(3, 3));
    EXPECT_EQ(w.An(1)->toolTip(), QStringLiteral("调试标题"));
    QTest::mouseMove(w.An(2), QPoint(3, 3));
    EXPECT_EQ(w.An(2)->toolTip(), QStringLiteral("保存并退出"));
    EXPECT_TRUE(w.AnB(1)->isHidden());
    EXPECT_FALSE(w.AnB(2)->isHidden());
}

TEST_F(TitleWindowTest, TestCommandBuildsVaryingTitlesFromTypedPhrases)
{
    TagIndex = 3;
    ASSERT_TRUE(w.OpenBT().ok());
    const QByteArray before = readBytes(path());
    clearPhrases();
    type(1, QStringLiteral("春风"));
    type(2, QStringLiteral("秋月"));
    type(11, QStringLiteral("客栈"));
    type(21, QStringLiteral("欢迎您"));
    RandomSource::instance().setState(20240601);

    std::set<QString> titles;
    for (int i = 0; i < 40; ++i) {
        press(1);
        titles.insert(w.LBTxs->text());
        EXPECT_EQ(GenTitle, w.LBTxs->text());
    }
    EXPECT_EQ(titles,
              (std::set<QString>{QStringLiteral("春风客栈欢迎您"), QStringLiteral("秋月客栈欢迎您")}));
    EXPECT_EQ(w.LBq->text(), QStringLiteral("3"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(readBytes(path()), before); // testing saves nothing
}

TEST_F(TitleWindowTest, BoxTooltipIsTheBoxOwnText)
{
    const QString longPhrase = QStringLiteral("一段远远超过二十个字符的标题短语，方框里放不下全部文字");
    for (int k : {0, 7, 60}) {
        type(k, longPhrase + QString::number(k));
        QTest::mouseMove(w.LBT(k), QPoint(5, 5));
        EXPECT_EQ(w.LBT(k)->toolTip(), longPhrase + QString::number(k)) << k;
    }
}

TEST_F(TitleWindowTest, SaveWritesTheBoxesAndLeaves)
{
    const QString longPhrase =
        QStringLiteral("一二三四五六七八九十").repeated(2) + QStringLiteral("多出的五字");
    ASSERT_EQ(longPhrase.size(), 25);
    type(0, QStringLiteral("新名字"));
    type(5, longPhrase);

    press(2);

    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(message()->isHidden());
    EXPECT_EQ(TagNames[1], QStringLiteral("新名字"));
    EXPECT_EQ(w.LBT(5)->text(), longPhrase); // the box keeps the text as typed
    TitleStore reread;
    ASSERT_TRUE(reread.ShuTop().ok());
    EXPECT_EQ(reread.LBT(0), QStringLiteral("新名字"));
    EXPECT_EQ(reread.LBT(5), longPhrase.left(20));
    EXPECT_EQ(reread.LBT(1), w.LBT(1)->text()); // untouched boxes are written as they were
}

TEST_F(TitleWindowTest, FailedSaveKeepsTheEditorOpenUntilTheDirectoryIsBack)
{
    type(0, QStringLiteral("改过的名字"));
    type(12, QStringLiteral("新短语"));
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());

    press(2);

    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.LBT(0)->text(), QStringLiteral("改过的名字"));
    EXPECT_EQ(w.LBT(12)->text(), QStringLiteral("新短语"));
    ASSERT_FALSE(message()->isHidden());
    EXPECT_TRUE(message()->text().contains(TitleStore::fileName())) << message()->text().toStdString();
    EXPECT_EQ(message()->toolTip(), message()->text());

    ASSERT_TRUE(QDir().mkpath(dir.path()));
    press(2);

    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(message()->isHidden());
    EXPECT_EQ(TagNames[1], QStringLiteral("改过的名字"));
    EXPECT_EQ(gbkAt(readBytes(path()), TitleStore::place(1, 12).pos, 40).trimmed(), QStringLiteral("新短语"));
}

TEST_F(TitleWindowTest, FailedLoadKeepsTheBoxesAndShowsWhy)
{
    const QByteArray bytes = readBytes(path());
    type(3, QStringLiteral("还没保存"));
    ASSERT_TRUE(QFile::remove(path()));
    TagIndex = 2;

    EXPECT_FALSE(w.OpenBT().ok());
    EXPECT_EQ(w.LBT(3)->text(), QStringLiteral("还没保存"));
    ASSERT_FALSE(message()->isHidden());
    EXPECT_TRUE(message()->text().contains(TitleStore::fileName()));
    EXPECT_EQ(message()->toolTip(), message()->text());

    writeBytes(path(), bytes);
    EXPECT_TRUE(w.OpenBT().ok());
    EXPECT_EQ(w.LBT(0)->text(), TagNames[2]);
    EXPECT_TRUE(message()->isHidden());
}

TEST_F(TitleWindowTest, SaveAfterAFailedLoadRereadsTheTagInsteadOfOverwritingIt)
{
    const QByteArray bytes = readBytes(path());
    const QString tag1Name = w.LBT(0)->text();
    ASSERT_TRUE(QFile::remove(path()));
    TagIndex = 5;
    ASSERT_FALSE(w.OpenBT().ok());
    ASSERT_EQ(w.LBT(0)->text(), tag1Name); // the boxes still hold tag 1
    writeBytes(path(), bytes);

    press(2); // tag 1's texts must not land in tag 5

    EXPECT_EQ(readBytes(path()), bytes);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.LBT(0)->text(), QStringLiteral("添加-5"));
    EXPECT_FALSE(message()->isHidden());

    type(1, QStringLiteral("第五个标签"));
    press(2);
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(gbkAt(readBytes(path()), TitleStore::place(5, 1).pos, 40).trimmed(),
              QStringLiteral("第五个标签"));
    EXPECT_EQ(gbkAt(readBytes(path()), TitleStore::place(1, 0).pos, 40).trimmed(), tag1Name);
}
