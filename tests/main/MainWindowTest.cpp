#include "article/Wz.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "core/SlotFile.h"
#include "core/ui/WindowKit.h"
#include "core/ui/ok.h"
#include "main/Forms.h"
#include "main/bl.h"
#include "main/zQD.h"
#include "main/zStop.h"
#include "support/FakeDesktop.h"
#include "support/TempDataDir.h"
#include "title/BT.h"
#include "title/TitleStore.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Starts the program in a fresh data directory and runs the start-up timer to
// its end, unless told otherwise. Every window is closed again afterwards.
class MainWindowTest : public ::testing::Test
{
protected:
    void start(bool onlyCopy = true, bool finish = true)
    {
        bl::StartOptions options;
        options.dataDir = dir.path();
        options.isOnlyCopy = [onlyCopy] { return onlyCopy; };
        options.endProgram = [this] { ++ended; };
        main = new bl(options);
        if (finish)
            for (int i = 0; i < 11; ++i)
                main->TimKs_Timer();
    }

    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SlotWriter::setCommitObserver({});
    }

    QColor background(int box) const { return main->Text1(box)->palette().color(QPalette::Base); }
    QColor textColor(int box) const { return main->Text1(box)->palette().color(QPalette::Text); }

    TempDataDir dir;
    FakeDesktop desktop;
    bl* main = nullptr;
    int ended = 0;
};

} // namespace

TEST_F(MainWindowTest, FirstRunCreatesFilesInOrderBeforeTheWindowShows)
{
    QStringList created;
    SlotWriter::setCommitObserver([&](const QString& path, bool isNew) {
        if (isNew)
            created.append(QFileInfo(path).fileName());
    });
    start(true, false);
    EXPECT_EQ(created, (QStringList{QStringLiteral("BTData.dat"), QStringLiteral("WzData.dat")}));
    EXPECT_FALSE(main->isVisible());
    ASSERT_NE(Forms::zQD, nullptr);
    EXPECT_TRUE(Forms::zQD->isVisible());
    // The main window is filled before it becomes visible.
    EXPECT_EQ(main->LBq->text(), TagNames[1]);
    EXPECT_EQ(main->text1(1), GenTitle);
    EXPECT_FALSE(GenTitle.isEmpty());
    EXPECT_EQ(main->text1(2), GenArticle);
    EXPECT_EQ(main->List1->count(), 100);
    EXPECT_EQ(main->List1->item(56)->text(), QStringLiteral("添加-57"));
}

TEST_F(MainWindowTest, SplashBarAdvancesTenTimesThenTheMainWindowShows)
{
    start(true, false);
    EXPECT_EQ(SplashWidth, 238);
    PictureBox* bar = Forms::zQD->JD_Move;
    EXPECT_EQ(bar->geometry(), QRect(-238, 0, 238, 5));
    EXPECT_EQ(Forms::zQD->JD_B->geometry(), QRect(0, 200, 238, 5));
    for (int tick = 1; tick <= 10; ++tick) {
        main->TimKs_Timer();
        EXPECT_NEAR(leftF(bar), -238 + tick * 23.8, 1e-9) << "tick " << tick;
        EXPECT_FALSE(main->isVisible());
    }
    EXPECT_EQ(bar->x(), 0);
    QPointer<zQD> splash = Forms::zQD;
    main->TimKs_Timer();
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->TimKs->isEnabled());
    EXPECT_EQ(Forms::zQD, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    EXPECT_EQ(main->geometry(), QRect((1024 - 426) / 2, (768 - 287) / 2, 426, 287));
}

TEST_F(MainWindowTest, EmptyTitleAfterStartUpLeavesTheBoxEmpty)
{
    {
        TitleStore store; // tag 1 without phrases
        ASSERT_TRUE(store.ShuTop().ok());
        for (int k = 1; k <= 60; ++k)
            store.LBT(k).clear();
        ASSERT_TRUE(store.SaveBT().ok());
    }
    start();
    EXPECT_EQ(main->text1(1), QString());
    main->An_Down(4); // a later generation shows the grey hint
    EXPECT_EQ(main->text1(1), QStringLiteral("空白，请添加标题，选择标题造句。"));
    EXPECT_EQ(textColor(1), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(textColor(2), QColor(0x00, 0x00, 0xFF));
}

TEST_F(MainWindowTest, TagListSlidesDownAndHidesAtOnce)
{
    start();
    main->An_Down(1);
    EXPECT_TRUE(main->TimList->isEnabled());
    QList<double> tops;
    for (int i = 0; i < 10; ++i) {
        main->TimList_Timer();
        tops.append(topF(main->List1));
    }
    EXPECT_EQ(tops, (QList<double>{-229.5, -204, -178.5, -153, -127.5, -102, -76.5, -51, -25.5, 0}));
    EXPECT_FALSE(main->TimList->isEnabled());
    EXPECT_FALSE(main->List1->isHidden());
    EXPECT_EQ(main->List1->currentRow(), 0);
    main->An_Down(1);
    EXPECT_TRUE(main->List1->isHidden());
}

TEST_F(MainWindowTest, PickingATagLoadsAndGeneratesFromIt)
{
    start();
    main->An_Down(1);
    for (int i = 0; i < 10; ++i)
        main->TimList_Timer();
    QListWidgetItem* item = main->List1->item(2);
    QTest::mouseClick(main->List1->viewport(), Qt::LeftButton, {},
                      main->List1->visualItemRect(item).center());
    EXPECT_EQ(TagIndex, 3);
    EXPECT_EQ(main->LBq->text(), TagNames[3]);
    EXPECT_TRUE(main->List1->isHidden());
    EXPECT_EQ(Forms::BT->LBT(0)->text(), TagNames[3]);
    EXPECT_EQ(main->text1(1), GenTitle);
    EXPECT_EQ(main->text1(2), GenArticle);

    // Tag 57 is blank: both boxes show their hints in grey.
    main->List1->setCurrentRow(56);
    main->List1_MouseDown();
    EXPECT_EQ(TagIndex, 57);
    EXPECT_EQ(main->LBq->text(), QStringLiteral("添加-57"));
    EXPECT_EQ(main->text1(1), QStringLiteral("空白，请添加标题，选择标题造句。"));
    EXPECT_EQ(main->text1(2), QStringLiteral("空白，请添加文章，选择文章造句。"));
    EXPECT_EQ(textColor(2), QColor(0x80, 0x80, 0x80));
}

TEST_F(MainWindowTest, CopyingPutsTheTextOnTheClipboardAndConfirms)
{
    start();
    main->move(300, 200);
    struct Case
    {
        int box;
        QColor pressed;
        int popupTop;
    } const cases[] = {{1, QColor(0xFF, 0xC0, 0xC0), 29}, {2, QColor(0xC0, 0xC0, 0xFF), 53}};
    for (const Case& c : cases) {
        QWidget* box = main->Text1(c.box);
        QWidget* target = c.box == 2 ? static_cast<QPlainTextEdit*>(box)->viewport() : box;
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(background(c.box), c.pressed);
        EXPECT_EQ(desktop.clipboard.last(), c.box == 1 ? GenTitle : GenArticle);
        ASSERT_TRUE(ok::isLoaded());
        EXPECT_EQ(ok::form().pos(), QPoint(300 - 20, 200 + c.popupTop));
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(background(c.box), QColor(Qt::white));
        ok::form().Tim_Timer();
        EXPECT_FALSE(ok::isLoaded());
    }
    for (int box = 1; box <= 2; ++box) {
        QWidget* target =
            box == 2 ? static_cast<QPlainTextEdit*>(main->Text1(2))->viewport() : main->Text1(1);
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), target->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    EXPECT_EQ(main->Text1(1)->toolTip(), QStringLiteral("复制标题"));
    EXPECT_EQ(main->Text1(2)->toolTip(), QStringLiteral("复制文章"));
}

TEST_F(MainWindowTest, ABoxShowingTheHintCopiesNothing)
{
    start();
    main->List1->setCurrentRow(56);
    main->List1_MouseDown();
    desktop.clipboard.clear();
    main->Text1_MouseDown(1);
    main->Text1_MouseDown(2);
    EXPECT_TRUE(desktop.clipboard.isEmpty());
    EXPECT_FALSE(ok::isLoaded() && ok::form().isVisible());
}

TEST_F(MainWindowTest, RegenerateUsesTheEditorsBoxesAsTheyStand)
{
    start();
    for (int k = 1; k <= 60; ++k)
        Forms::BT->LBT(k)->clear();
    Forms::BT->LBT(31)->setText(QStringLiteral("只有这一句"));
    main->An_Down(4);
    EXPECT_EQ(main->text1(1), QStringLiteral("只有这一句"));
    EXPECT_EQ(textColor(1), QColor(0xC0, 0x00, 0x00));
}

TEST_F(MainWindowTest, EditorsOpenWithTheMainWindowDisabled)
{
    start();
    main->An_Down(2);
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(Forms::BT->isVisible());
    EXPECT_EQ(main->text1(1), GenTitle);
    Forms::BT->An_Down(2); // save and exit
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(Forms::BT->isVisible());

    main->An_Down(3);
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(Forms::Wz->isVisible());
    Forms::Wz->An_Down(2);
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(MainWindowTest, HelpSlidesAndUpdatePageOpens)
{
    start();
    main->An_Down(6);
    for (int i = 0; i < 10; ++i)
        main->TimHlp->tick();
    EXPECT_EQ(main->PicHlp->y(), 0);
    EXPECT_FALSE(main->PicHlp->isHidden());
    QTest::mousePress(main->An(12), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(desktop.opened, QStringList{Settings::updatePage()});
    QTest::mousePress(main->PicHlp, Qt::LeftButton, {}, QPoint(150, 240)); // the close bar
    EXPECT_EQ(HelpMode, 2);
    for (int i = 0; i < 10; ++i)
        main->TimHlp->tick();
    EXPECT_TRUE(main->PicHlp->isHidden());
}

TEST_F(MainWindowTest, HoverShowsTooltipsOfTheCommands)
{
    start();
    const std::pair<int, const char16_t*> tips[] = {
        {1, u"选择标签"}, {4, u"点击生成随机文章"}, {7, u"退出"}, {11, u"打开文章搜藏"}};
    for (const auto& [i, tip] : tips) {
        QTest::mouseMove(main->An(i), QPoint(2, 2));
        EXPECT_EQ(main->An(i)->toolTip(), QString::fromUtf16(tip));
        EXPECT_FALSE(main->AnB(i)->isHidden());
    }
    EXPECT_EQ(main->An(4)->geometry(), QRect(314, 200, 89, 24));
}

TEST_F(MainWindowTest, CommandsOfWindowsStillToComeChangeNothing)
{
    start();
    const QString title = main->text1(1);
    for (int command : {5, 8, 9, 10, 11})
        main->An_Down(command);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->text1(1), title);
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(MainWindowTest, ExitUnloadsEveryWindow)
{
    start();
    QPointer<BT> title = Forms::BT;
    QPointer<Wz> article = Forms::Wz;
    main->An_Down(7);
    EXPECT_EQ(ended, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(title.isNull());
    EXPECT_TRUE(article.isNull());
    EXPECT_EQ(Forms::bl, nullptr);
    main = nullptr;
}

TEST_F(MainWindowTest, SecondCopyShowsOnlyTheNotice)
{
    start(false, false);
    EXPECT_TRUE(main->isSecondCopy());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(main->size(), QSize(0, 0));
    EXPECT_EQ(Forms::BT, nullptr);
    EXPECT_FALSE(QFileInfo::exists(dir.path())); // nothing is created
    zStop* notice = main->notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->size(), QSize(180, 66));
    EXPECT_GE(notice->x(), 100);
    EXPECT_LT(notice->x(), 200);
    EXPECT_GE(notice->y(), 100);
    EXPECT_LT(notice->y(), 200);
    QTest::mousePress(notice, Qt::LeftButton, {}, QPoint(90, 30));
    EXPECT_EQ(ended, 1);
}

TEST_F(MainWindowTest, UnreadableFileKeepsThePreviousTag)
{
    start();
    const QString previousTitle = main->text1(1);
    ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("WzData.dat"))));
    main->List1->setCurrentRow(1);
    main->List1_MouseDown();
    EXPECT_EQ(TagIndex, 1);
    EXPECT_TRUE(main->LBq->text().contains(QStringLiteral("WzData.dat")));
    EXPECT_EQ(Forms::BT->LBT(0)->text(), TagNames[1]);
    EXPECT_EQ(main->text1(1), previousTitle);
}
