/*
 * Exercises MainWindow from end to end: start-up with its splash and file creation, tag picking,
 * title and article generation, copying with its confirmation and posting log, the windows it
 * opens and places, problem messages, and reloading when another process changes the data files.
 * Each test calls start() itself, which builds a MainWindow, checks that the start-up timer is
 * enabled exactly on the only-copy path, disables it, and by default runs the eleven ticks by
 * hand. Helpers fork child processes to write data files as another program would, one of them
 * stopped half way through a commit. TearDown closes every window and clears the commit observer.
 */
#include "main/MainWindow.h"

#include "accounts/AccountWindow.h"
#include "article/ArticleEditor.h"
#include "article/ArticleGenerator.h"
#include "article/ArticleStore.h"
#include "assist/InfoAssistant.h"
#include "clippings/ClippingsWindow.h"
#include "core/DataDirWatcher.h"
#include "core/FileSetCommit.h"
#include "core/Settings.h"
#include "core/SlotFile.h"
#include "core/ui/CopyConfirmPopup.h"
#include "core/ui/FractionalPlace.h"
#include "core/ui/WindowOps.h"
#include "links/LinkWindow.h"
#include "main/SecondCopyNotice.h"
#include "main/SplashWindow.h"
#include "postings/PostLog.h"
#include "search/SearchWindow.h"
#include "support/FakeDesktop.h"
#include "support/FigureChecks.h"
#include "support/FileBytes.h"
#include "support/MouseGestures.h"
#include "support/TempDataDir.h"
#include "support/ToldMessage.h"
#include "support/WindowDriver.h"
#include "title/TitleEditor.h"
#include "title/TitleGenerator.h"
#include "title/TitleStore.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts the program in a fresh data directory and runs the start-up timer to
// its end, unless told otherwise. Every window is closed again afterwards.
class MainWindowTest : public ::testing::Test
{
protected:
    // With finish false the splash stays up so a test can drive or inspect the ticks itself; an
    // empty dataDir falls back to the fixture's directory.
    void start(bool onlyCopy = true, bool finish = true, const QString& dataDir = {})
    {
        MainWindow::StartOptions options;
        options.dataDir = dataDir.isEmpty() ? dir.path() : dataDir;
        // Answering false takes the second-copy path, which SecondCopyShowsOnlyTheNotice covers.
        options.isOnlyCopy = [onlyCopy] { return onlyCopy; };
        options.endProgram = [this] { ++ended; };
        main = new MainWindow(options);
        // The start-up timer runs at the end of the load; the test drives its
        // ticks by hand, so the real one must not tick in between (each tick
        // lets pending events run).
        EXPECT_EQ(main->TimKs->isEnabled(), onlyCopy);
        main->TimKs->setEnabled(false);
        if (finish)
            for (int i = 0; i < 11; ++i)
                main->startupTick();
    }

    void TearDown() override
    {
        closeAll();
        // The observer is static on SlotWriter and a test's lambda captures that test's locals by
        // reference, so it is cleared here before those locals are gone.
        SlotWriter::setCommitObserver({});
    }

    void closeAll()
    {
        // The main window takes the windows it owns with it.
        while (!QApplication::topLevelWidgets().isEmpty())
            delete QApplication::topLevelWidgets().constFirst();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // main was deleted along with the top-level widgets; clearing it stops later code in the
        // test from reaching the deleted window.
        main = nullptr;
    }

    // Reads the palette of result box 1 or 2; tests check the colours that show a pressed box, a
    // generated text or the grey hint.
    QColor background(int box) const { return main->Text1(box)->palette().color(QPalette::Base); }
    QColor textColor(int box) const { return main->Text1(box)->palette().color(QPalette::Text); }

    TempDataDir dir;
    // Records clipboard writes, opened pages and their failures instead of using the real desktop;
    // screen size is set through it as well.
    FakeDesktop desktop;
    MainWindow* main = nullptr;
    int ended = 0;
};

} // namespace

TEST_F(MainWindowTest, FirstRunCreatesFilesInOrderBeforeTheWindowShows)
{
    QStringList created;
    // Only newly created files are recorded, by name and in the order their commits happen.
    SlotWriter::setCommitObserver([&](const QString& path, bool isNew) {
        if (isNew)
            created.append(QFileInfo(path).fileName());
    });
    // Only copy, with no ticks run, so the splash is still up and the main window still hidden.
    start(true, false);
    // All seven data files are created in this fixed order before anything is shown.
    EXPECT_EQ(created, (QStringList{QStringLiteral("SearchData.dat"), QStringLiteral("WebData.dat"),
                                    QStringLiteral("ArticleData.dat"), QStringLiteral("mailData.dat"),
                                    QStringLiteral("BTData.dat"), QStringLiteral("WzData.dat"),
                                    QStringLiteral("AidData.dat")}));
    EXPECT_FALSE(main->isVisible());
    ASSERT_NE(main->splash(), nullptr);
    EXPECT_TRUE(main->splash()->isVisible());
    // The main window is filled before it becomes visible.
    EXPECT_EQ(main->LBq->text(), main->titleEditor()->tagNames()[1]);
    EXPECT_EQ(main->resultText(1), main->lastTitle());
    EXPECT_FALSE(main->lastTitle().isEmpty());
    EXPECT_EQ(main->resultText(2), main->lastArticle());
    // One hundred tags in the list; item 56, tag 57, reads 添加-57.
    EXPECT_EQ(main->List1->count(), 100);
    EXPECT_EQ(main->List1->item(56)->text(), QStringLiteral("添加-57"));
}

TEST_F(MainWindowTest, SplashBarAdvancesTenTimesThenTheMainWindowShows)
{
    start(true, false);
    PictureBox* bar = main->splash()->JD_Move;
    // The bar starts one full width, 238 pixels, to the left of its track at x 0, so none of it
    // shows.
    EXPECT_EQ(bar->geometry(), QRect(-238, 0, 238, 5));
    EXPECT_EQ(main->splash()->JD_B->geometry(), QRect(0, 200, 238, 5));
    for (int tick = 1; tick <= 10; ++tick) {
        main->startupTick();
        // Each tick moves it a tenth of 238, which is 23.8 pixels; leftF reads the fractional
        // position, so after tick 3 it stands at −238 + 71.4 = −166.6.
        EXPECT_NEAR(leftF(bar), -238 + tick * 23.8, 1e-9) << "tick " << tick;
        EXPECT_FALSE(main->isVisible());
    }
    // After ten ticks, −238 + 10 × 23.8 = 0, so the bar fills its track.
    EXPECT_EQ(bar->x(), 0);
    // QPointer follows the splash, so its deletion can be seen after the deferred-delete flush.
    QPointer<SplashWindow> splash = main->splash();
    // The eleventh tick shows the main window, stops the timer and lets go of the splash, which is
    // then deleted later.
    main->startupTick();
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->TimKs->isEnabled());
    EXPECT_EQ(main->splash(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    // Centred on the fake 1024 × 768 screen: x = (1024 − 426) / 2 = 299 and y = (768 − 287) / 2 =
    // 240 in integer division.
    EXPECT_EQ(main->geometry(), QRect((1024 - 426) / 2, (768 - 287) / 2, 426, 287));
}

TEST_F(MainWindowTest, EmptyTitleAfterStartUpLeavesTheBoxEmpty)
{
    {
        TitleStore store; // tag 1 without phrases
        ASSERT_TRUE(store.ensureAndLoad().ok());
        QStringList texts;
        ASSERT_TRUE(store.load(1, texts).ok());
        // Slots 1 to 60 hold the tag's title phrases and slot 0 its name, which is left as it was.
        for (int k = 1; k <= 60; ++k)
            texts[k].clear();
        ASSERT_TRUE(store.save(1, texts).ok());
    }
    start();
    // Right after start-up the title box is simply empty, not the hint.
    EXPECT_EQ(main->resultText(1), QString());
    main->commandPressed(4); // a later generation shows the grey hint
    EXPECT_EQ(main->resultText(1), QStringLiteral("空白，请添加标题，选择标题造句。"));
    // Grey marks the hint; the article box keeps its blue because tag 1 still has sentences.
    EXPECT_EQ(textColor(1), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(textColor(2), QColor(0x00, 0x00, 0xFF));
}

TEST_F(MainWindowTest, TagListSlidesDownAndHidesAtOnce)
{
    start();
    // Command 1 starts the list timer, which moves the list down step by step.
    main->commandPressed(1);
    EXPECT_TRUE(main->TimList->isEnabled());
    QList<double> tops;
    for (int i = 0; i < 10; ++i) {
        main->slideTagList();
        tops.append(topF(main->List1));
    }
    // Ten equal steps of 25.5 from −255: −255 + 25.5 = −229.5 for the first step, ending at top 0,
    // after which the timer stops.
    EXPECT_EQ(tops, (QList<double>{-229.5, -204, -178.5, -153, -127.5, -102, -76.5, -51, -25.5, 0}));
    EXPECT_FALSE(main->TimList->isEnabled());
    EXPECT_FALSE(main->List1->isHidden());
    // The list comes in with row 0 current, so keyboard users start at tag 1.
    EXPECT_EQ(main->List1->currentRow(), 0);
    // A second press hides the list at once, without sliding back.
    main->commandPressed(1);
    EXPECT_TRUE(main->List1->isHidden());
}

TEST_F(MainWindowTest, PickingATagLoadsAndGeneratesFromIt)
{
    start();
    main->commandPressed(1);
    for (int i = 0; i < 10; ++i)
        main->slideTagList();
    QListWidgetItem* item = main->List1->item(2);
    // A real click on the row's centre goes through the list's own item handling rather than
    // calling pickTagFromList.
    QTest::mouseClick(main->List1->viewport(), Qt::LeftButton, {},
                      main->List1->visualItemRect(item).center());
    // Row 2 is tag 3, since rows count from 0 and tags from 1.
    EXPECT_EQ(main->tag(), 3);
    EXPECT_EQ(main->LBq->text(), main->titleEditor()->tagNames()[3]);
    EXPECT_TRUE(main->List1->isHidden());
    // The title editor follows the pick: its LBT(0) now holds tag 3's name.
    EXPECT_EQ(main->titleEditor()->LBT(0)->text(), main->titleEditor()->tagNames()[3]);
    EXPECT_EQ(main->resultText(1), main->lastTitle());
    EXPECT_EQ(main->resultText(2), main->lastArticle());

    // Tag 57 is blank: both boxes show their hints in grey.
    main->List1->setCurrentRow(56);
    // pickTagFromList takes whatever row is current, here row 56.
    main->pickTagFromList();
    EXPECT_EQ(main->tag(), 57);
    EXPECT_EQ(main->LBq->text(), QStringLiteral("添加-57"));
    EXPECT_EQ(main->resultText(1), QStringLiteral("空白，请添加标题，选择标题造句。"));
    EXPECT_EQ(main->resultText(2), QStringLiteral("空白，请添加文章，选择文章造句。"));
    EXPECT_EQ(textColor(2), QColor(0x80, 0x80, 0x80));
}

TEST_F(MainWindowTest, CopyingPutsTheTextOnTheClipboardAndConfirms)
{
    start();
    // Moving the window to (300, 200) fixes the point from which the popup's position is worked
    // out.
    main->move(300, 200);
    struct Case
    {
        int box;
        QColor pressed;
        int popupTop;
    } const cases[] = {{1, QColor(0xFF, 0xC0, 0xC0), 29}, {2, QColor(0xC0, 0xC0, 0xFF), 53}};
    for (const Case& c : cases) {
        QWidget* box = main->Text1(c.box);
        // The article box is a QPlainTextEdit, whose mouse events arrive at its viewport rather
        // than the widget itself.
        QWidget* target = c.box == 2 ? static_cast<QPlainTextEdit*>(box)->viewport() : box;
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(5, 5));
        // The copy happens on the press, not on the release: the background and clipboard already
        // show it while the button is held.
        EXPECT_EQ(background(c.box), c.pressed);
        EXPECT_EQ(desktop.clipboard.last(), c.box == 1 ? main->lastTitle() : main->lastArticle());
        ASSERT_TRUE(CopyConfirmPopup::isLoaded());
        // The popup stands 20 pixels left of the window and popupTop below its top: (280, 229) for
        // the title, (280, 253) for the article.
        EXPECT_EQ(CopyConfirmPopup::instance().pos(), QPoint(300 - 20, 200 + c.popupTop));
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(5, 5));
        // Releasing the button puts the box back to white.
        EXPECT_EQ(background(c.box), QColor(Qt::white));
        // Expiring the popup unloads it at once, so the next case starts with no popup.
        CopyConfirmPopup::instance().expire();
        EXPECT_FALSE(CopyConfirmPopup::isLoaded());
    }
    for (int box = 1; box <= 2; ++box) {
        QWidget* target =
            box == 2 ? static_cast<QPlainTextEdit*>(main->Text1(2))->viewport() : main->Text1(1);
        // A plain move with no button held is sent by hand, so each box shows its hover tooltip.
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
    // Row 56 is tag 57, whose empty slots make both boxes show their hints.
    main->List1->setCurrentRow(56);
    main->pickTagFromList();
    desktop.clipboard.clear();
    // pressResult presses a box without the mouse; while a hint is shown nothing is copied and no
    // popup is visible.
    main->pressResult(1);
    main->pressResult(2);
    EXPECT_TRUE(desktop.clipboard.isEmpty());
    EXPECT_FALSE(CopyConfirmPopup::isLoaded() && CopyConfirmPopup::instance().isVisible());
}

TEST_F(MainWindowTest, RegenerateUsesTheEditorsBoxesAsTheyStand)
{
    start();
    // Every phrase box in the open editor is emptied except LBT(31), and the editor is never
    // saved, so the check shows generation reads the editor's boxes rather than the file.
    for (int k = 1; k <= 60; ++k)
        main->titleEditor()->LBT(k)->clear();
    main->titleEditor()->LBT(31)->setText(QStringLiteral("只有这一句"));
    main->commandPressed(4);
    EXPECT_EQ(main->resultText(1), QStringLiteral("只有这一句"));
    // A generated title is shown in dark red, 0xC00000.
    EXPECT_EQ(textColor(1), QColor(0xC0, 0x00, 0x00));
}

TEST_F(MainWindowTest, EditorsOpenWithTheMainWindowDisabled)
{
    start();
    // Command 2 opens the title editor and disables the main window until it is closed.
    main->commandPressed(2);
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(main->titleEditor()->isVisible());
    EXPECT_EQ(main->resultText(1), main->lastTitle());
    main->titleEditor()->commandPressed(2); // save and exit
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(main->titleEditor()->isVisible());

    // Command 3 does the same for the article editor.
    main->commandPressed(3);
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(main->articleEditor()->isVisible());
    main->articleEditor()->commandPressed(2);
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(MainWindowTest, HelpSlidesAndUpdatePageOpens)
{
    start();
    // Command 6 starts the help sliding in; ten ticks of its timer bring PicHlp down to y 0.
    main->commandPressed(6);
    for (int i = 0; i < 10; ++i)
        main->help().timer()->tick();
    EXPECT_EQ(main->PicHlp->y(), 0);
    EXPECT_FALSE(main->PicHlp->isHidden());
    // A press at An(12) must open the update page through the fake desktop, once.
    QTest::mousePress(main->An(12), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(desktop.opened, QStringList{Settings::updatePage()});
    QTest::mousePress(main->PicHlp, Qt::LeftButton, {}, QPoint(150, 240)); // the close bar
    // A press on the help's close bar turns the slide round, and ten more ticks hide it.
    EXPECT_EQ(main->help().direction(), HelpSlide::Direction::Out);
    for (int i = 0; i < 10; ++i)
        main->help().timer()->tick();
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
        // AnB(i) is shown while the pointer is over command i.
        EXPECT_FALSE(main->AnB(i)->isHidden());
    }
    // Command 4 at (314, 200, 89, 24); MainWindowAccessTest places its focus mark from this
    // geometry.
    EXPECT_EQ(main->An(4)->geometry(), QRect(314, 200, 89, 24));
}

TEST_F(MainWindowTest, CollectionWindowsShowOneAtATime)
{
    start();
    QWidget* links = main->linkWindow();
    QWidget* accounts = main->accountWindow();
    QWidget* search = main->searchWindow();
    QWidget* clippings = main->clippingsWindow();
    // Lists which of the four collection windows are visible, in a fixed order, so a list can be
    // compared with one window.
    const auto shown = [&] {
        QList<QWidget*> visible;
        for (QWidget* w : {links, accounts, search, clippings})
            if (w->isVisible())
                visible.append(w);
        return visible;
    };
    // Each command shows its window and hides the others; again, it hides it.
    const std::pair<MainCommand, QWidget*> steps[] = {{MainCommand::Links, links},
                                                      {MainCommand::Accounts, accounts},
                                                      {MainCommand::Search, search},
                                                      {MainCommand::Clippings, clippings}};
    // Each command shows its own window and hides whichever other collection window was showing.
    for (const auto& [command, window] : steps) {
        main->run(command);
        EXPECT_EQ(shown(), QList<QWidget*>{window});
    }
    // The same command again hides its window, leaving none shown.
    main->run(MainCommand::Clippings);
    EXPECT_TRUE(shown().isEmpty());
    // The info assistant comes and goes on its own, beside any of them.
    main->run(MainCommand::Links);
    // The info assistant is shown and hidden by its own command, without affecting the links
    // window.
    main->run(MainCommand::InfoAssistant);
    EXPECT_TRUE(main->infoAssistant()->isVisible());
    EXPECT_EQ(shown(), QList<QWidget*>{links});
    main->run(MainCommand::InfoAssistant);
    EXPECT_FALSE(main->infoAssistant()->isVisible());
}

TEST_F(MainWindowTest, WindowsArePlacedBesideTheMainWindow)
{
    start();
    // Centred on 1024 x 768: the main window stands at (299, 240).
    EXPECT_EQ(main->pos(), QPoint(299, 240));
    // Each collection window stands at (729, 190), to the right of the main window, whose right
    // edge is 299 + 426 = 725.
    EXPECT_EQ(main->searchWindow()->geometry(), QRect(729, 190, 244, 500));
    EXPECT_EQ(main->linkWindow()->geometry(), QRect(729, 190, 239, 487));
    EXPECT_EQ(main->clippingsWindow()->geometry(), QRect(729, 190, 240, 487));
    EXPECT_EQ(main->accountWindow()->geometry(), QRect(729, 190, 259, 569));
    // The info assistant sits under the main window: its top, 530, is below the main window's
    // bottom at 240 + 287 = 527.
    EXPECT_EQ(main->infoAssistant()->geometry(), QRect(292, 530, 413, 128));
}

TEST_F(MainWindowTest, OnASmallScreenNoWindowIsPlacedOffIt)
{
    // The fake screen is 800 × 600 for this test, smaller than the 1024 × 768 the placement checks
    // above use.
    desktop.screen = QSize(800, 600);
    start();
    const QRect screen(0, 0, 800, 600);
    for (QWidget* w : std::initializer_list<QWidget*>{main, main->searchWindow(), main->linkWindow(),
                                                      main->clippingsWindow(), main->accountWindow(),
                                                      main->infoAssistant()})
        EXPECT_TRUE(screen.contains(w->geometry())) << w->objectName().toStdString();
    // Wider than the screen: the left edge, with the first buttons, stays on it.
    EXPECT_EQ(main->titleEditor()->pos(), QPoint(0, (600 - 283) / 2));
    // The article editor is pinned to (0, 0); the title editor before it gets y = (600 − 283) / 2
    // = 158 and x 0.
    EXPECT_EQ(main->articleEditor()->pos(), QPoint(0, 0));
}

TEST_F(MainWindowTest, ACloseRequestDoesWhatTheWindowsOwnWayOutDoes)
{
    start();
    // An editor: save and leave, the main window usable again.
    main->run(MainCommand::EditTitle);
    main->titleEditor()->LBT(0)->setText(QStringLiteral("改过的名字"));
    // A close request on the editor goes through its save-and-exit, so the new name reaches List1
    // row 0.
    main->titleEditor()->close();
    EXPECT_FALSE(main->titleEditor()->isVisible());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(main->List1->item(0)->text(), QStringLiteral("改过的名字"));
    main->run(MainCommand::EditArticle);
    main->articleEditor()->close();
    EXPECT_FALSE(main->articleEditor()->isVisible());
    EXPECT_TRUE(main->isEnabled());
    // A helper window hides, as its exit button does.
    main->run(MainCommand::Links);
    main->linkWindow()->close();
    EXPECT_FALSE(main->linkWindow()->isVisible());
    // The main window: the exit command, which ends the program.
    main->close();
    EXPECT_EQ(ended, 1);
    // The window may already be gone, so TearDown is not left to reach it through this pointer.
    main = nullptr;
}

TEST_F(MainWindowTest, ExitUnloadsEveryWindow)
{
    start();
    // QPointer becomes null when its widget is deleted, which is how the unloading is seen.
    QPointer<TitleEditor> title = main->titleEditor();
    QPointer<ArticleEditor> article = main->articleEditor();
    // Command 7 is the exit command: endProgram once, then every window deleted on the next
    // deferred-delete flush.
    main->commandPressed(7);
    EXPECT_EQ(ended, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(title.isNull());
    EXPECT_TRUE(article.isNull());
    main = nullptr;
}

TEST_F(MainWindowTest, SecondCopyShowsOnlyTheNotice)
{
    // Not the only copy, and no ticks: the second-copy path runs.
    start(false, false);
    EXPECT_TRUE(main->isSecondCopy());
    EXPECT_FALSE(main->isVisible());
    // A second copy leaves the main window at 0 × 0 and hidden, builds no title editor, and does
    // not even create the data directory.
    EXPECT_EQ(main->size(), QSize(0, 0));
    EXPECT_EQ(main->titleEditor(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(dir.path())); // nothing is created
    SecondCopyNotice* notice = main->notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    // The notice is 180 × 66 and lands between 100 and 200 on both axes.
    EXPECT_EQ(notice->size(), QSize(180, 66));
    EXPECT_GE(notice->x(), 100);
    EXPECT_LT(notice->x(), 200);
    EXPECT_GE(notice->y(), 100);
    EXPECT_LT(notice->y(), 200);
    // A press inside the notice ends the program.
    QTest::mousePress(notice, Qt::LeftButton, {}, QPoint(90, 30));
    EXPECT_EQ(ended, 1);
}

TEST_F(MainWindowTest, UnreadableFileKeepsThePreviousTag)
{
    start();
    const QString previousTitle = main->resultText(1);
    // Removing WzData.dat makes the next tag load fail.
    ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("WzData.dat"))));
    // Row 1 is tag 2.
    main->List1->setCurrentRow(1);
    main->pickTagFromList();
    // The failed pick leaves the tag at 1, and the message names the file that could not be read.
    EXPECT_EQ(main->tag(), 1);
    EXPECT_TRUE(WindowDriver::message(*main)->text().contains(QStringLiteral("WzData.dat")));
    EXPECT_EQ(main->LBq->text(), main->titleEditor()->tagNames()[1]); // under the problem
    EXPECT_EQ(main->titleEditor()->LBT(0)->text(), main->titleEditor()->tagNames()[1]);
    // The title box keeps the text generated before the failed pick.
    EXPECT_EQ(main->resultText(1), previousTitle);
}

namespace {

// A message panel can be read in full without hovering: it lies inside its
// window with nothing over it, every line fits its width, all lines fit its
// height, and it shows the whole message (its tooltip) but for the middle of
// a path.
void expectReadable(QLabel* label, QWidget* window, const QString& mustShow)
{
    // The label must be a visible, direct child of its window, lie wholly inside it and be the
    // topmost widget at its centre, so nothing covers it.
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isVisible());
    EXPECT_EQ(label->parentWidget(), window);
    EXPECT_TRUE(window->rect().contains(label->geometry()));
    EXPECT_EQ(window->childAt(label->geometry().center()), label);
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    const QRect room = label->contentsRect();
    const QFontMetrics metrics(label->font());
    // All lines stacked at the font's line spacing must fit the contents height; three lines at 17
    // pixels, for example, need 51.
    EXPECT_LE(lines.size() * metrics.lineSpacing(), room.height());
    for (QString line : lines) {
        // Trailing spaces are trimmed before measuring, since they draw nothing a reader could
        // miss.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        EXPECT_LE(metrics.horizontalAdvance(line), room.width()) << line.toStdString();
    }
    // The label's own measure of its text, frame, margin and indent included:
    // nothing is clipped.
    EXPECT_LE(label->sizeHint().width(), label->width());
    EXPECT_LE(label->sizeHint().height(), label->height());
    // The tooltip holds the full message; joined without its line breaks, the shown text may
    // differ from it only by an ellipsis, U+2026, standing in for a part of it.
    const QString full = label->toolTip();
    const QString shown = lines.join(QString());
    if (shown != full) {
        const qsizetype dots = shown.indexOf(QChar(0x2026));
        ASSERT_GE(dots, 0) << shown.toStdString();
        const QString head = shown.left(dots);
        const QString tail = shown.mid(dots + 1);
        EXPECT_TRUE(full.startsWith(head)) << shown.toStdString();
        EXPECT_TRUE(full.endsWith(tail)) << shown.toStdString();
        // gone is the part the ellipsis replaces: the full text with the shown head and tail cut
        // off.
        const QString gone = full.mid(head.size(), full.size() - head.size() - tail.size());
        EXPECT_FALSE(gone.contains(u'：')) << gone.toStdString();             // never the reason
        EXPECT_TRUE(tail.startsWith(QLatin1Char('/'))) << tail.toStdString(); // the file's name stays
    }
    // Whatever is shortened, the case's key words must be on screen.
    EXPECT_TRUE(shown.contains(mustShow)) << shown.toStdString();
}

} // namespace

TEST_F(MainWindowTest, EveryProblemCanBeReadInFullWhereItShows)
{
    // A data directory deep down a long path, as a user's home may put it.
    const QString deep = dir.root() + QLatin1Char('/') + QStringLiteral("一个很长的文件夹名字").repeated(8) +
                         QLatin1Char('/') + QStringLiteral("另一个很长的文件夹").repeated(8) +
                         QStringLiteral("/MorrowleafData");
    // A first start in the deep directory creates the sample files there, so their bytes can be
    // saved and put back.
    start(true, true, deep);
    const QString titleFile = QDir(deep).filePath(TitleStore::fileName());
    const QString articleFile = QDir(deep).filePath(ArticleStore::fileName());
    // The original bytes of both files are kept so each case can restore them after removing or
    // changing a file.
    const QByteArray titleBytes = readBytes(titleFile);
    const QByteArray articleBytes = readBytes(articleFile);
    // Everything is closed before the cases, since each case starts the program again.
    closeAll();

    struct Seen
    {
        QLabel* label;
        QWidget* window;
        QString mustShow;
    };
    struct Case
    {
        const char* what;
        // Causes the problem on the running program and returns each message label to check, with
        // its window and the text it must show.
        std::function<QList<Seen>()> cause;
    };
    const Case cases[] = {
        {"a tag that cannot be read",
         [&] {
             // Removing the article file makes the pick of tag 2 fail on that file.
             QFile::remove(articleFile);
             main->List1->setCurrentRow(1);
             main->pickTagFromList();
             return QList<Seen>{{WindowDriver::message(*main), main, ArticleStore::fileName()}};
         }},
        {"the title editor opened on a missing file",
         [&] {
             // A missing title file is reported in two places: in the title editor and in the main
             // window.
             QFile::remove(titleFile);
             main->run(MainCommand::EditTitle);
             return QList<Seen>{
                 {WindowDriver::message(*main->titleEditor()), main->titleEditor(), TitleStore::fileName()},
                 {WindowDriver::message(*main), main, TitleStore::fileName()}};
         }},
        {"the article editor opened on a missing file",
         [&] {
             QFile::remove(articleFile);
             main->run(MainCommand::EditArticle);
             return QList<Seen>{{WindowDriver::message(*main->articleEditor()), main->articleEditor(),
                                 ArticleStore::fileName()}};
         }},
        {"a character the title file cannot hold",
         [&] {
             main->run(MainCommand::EditTitle);
             // An emoji the title file's encoding cannot hold; saving with command 2 must refuse
             // it and say which box holds it.
             WindowDriver::type(main->titleEditor()->LBT(15), QStringLiteral("短语😀"));
             WindowDriver::press(*main->titleEditor(), 2);
             return QList<Seen>{{WindowDriver::message(*main->titleEditor()), main->titleEditor(),
                                 QStringLiteral("第一独立标题·词组二·第5行中的字符“😀”（U+1F600）没有 GBK "
                                                "编码，请删去后再保存")}};
         }},
    };
    // Each case starts the program afresh and restores both files afterwards, so one case's
    // removals never reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(true, true, deep);
        for (const Seen& seen : c.cause())
            expectReadable(seen.label, seen.window, seen.mustShow);
        closeAll();
        writeBytes(titleFile, titleBytes);
        writeBytes(articleFile, articleBytes);
    }
}

TEST_F(MainWindowTest, APressOnAProblemPutsTheTagNameBack)
{
    start();
    // The missing article file makes the next pick fail and show a problem.
    ASSERT_TRUE(QFile::remove(dir.file(ArticleStore::fileName())));
    main->List1->setCurrentRow(1);
    main->pickTagFromList();
    QLabel* problem = WindowDriver::message(*main);
    ASSERT_TRUE(problem->isVisible());
    ASSERT_TRUE(problem->text().contains(ArticleStore::fileName()));
    // In red on a framed panel from the caption line down, over the caption.
    EXPECT_EQ(problem->geometry().topLeft(), QPoint(13, 8));
    EXPECT_EQ(problem->width(), 290);
    EXPECT_EQ(problem->palette().color(QPalette::WindowText), QColor(0xC0, 0x00, 0x00));
    EXPECT_EQ(main->childAt(QPoint(20, 12)), problem);
    // A press on the problem hides it, bringing back LBq with tag 2's name and its own geometry.
    QTest::mousePress(problem, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(problem->isHidden());
    EXPECT_EQ(main->childAt(QPoint(20, 12)), main->LBq);
    EXPECT_EQ(main->LBq->text(), main->titleEditor()->tagNames()[1]);
    EXPECT_EQ(main->LBq->geometry(), QRect(13, 8, 290, 14));
    EXPECT_FALSE(main->LBq->autoFillBackground());
}

TEST_F(MainWindowTest, ResultBoxesShowATextInItsColourOrTheHintInGrey)
{
    {
        // Tag 1 without any title phrase or wording.
        TitleStore titles;
        ASSERT_TRUE(titles.ensureAndLoad().ok());
        QStringList texts;
        ASSERT_TRUE(titles.load(1, texts).ok());
        for (int k = 1; k <= 60; ++k)
            texts[k].clear();
        ASSERT_TRUE(titles.save(1, texts).ok());
        ArticleStore articles;
        ASSERT_TRUE(articles.ensureAndLoad().ok());
        // Saving 121 empty entries for tag 1 leaves it with no wording in any sentence.
        ASSERT_TRUE(articles.save(1, QStringList(121)).ok());
    }
    start();
    TitleEditor* title = main->titleEditor();
    ArticleEditor* article = main->articleEditor();
    const QString titleHint = TitleGenerator::emptyHint();
    const QString articleHint = ArticleGenerator::emptyHint();
    const QString phrase = QStringLiteral("春风客栈");
    const QString wording = QStringLiteral("住店选我们。");
    const QColor red(0xC0, 0x00, 0x00);
    const QColor blue(0x00, 0x00, 0xFF);
    const QColor grey(0x80, 0x80, 0x80);
    struct Step
    {
        // Names the step in the trace, so a failure says which step it came from.
        const char* what;
        std::function<void()> act;
        QString title; // empty: the box is empty, whatever its colour
        QColor titleColor;
        QString article;
        QColor articleColor;
    };
    // Steps run in order and build on each other: the editors keep their boxes, and their saves
    // stay, from one step to the next.
    const Step steps[] = {
        {"right after start-up", [] {}, {}, {}, {}, {}},
        {"regenerated", [&] { main->run(MainCommand::Generate); }, titleHint, grey, articleHint, grey},
        {"a phrase typed into the blank tag and tried",
         [&] {
             main->run(MainCommand::EditTitle);
             WindowDriver::type(title->LBT(1), phrase);
             // Command 1 tries the boxes without saving; the next step's command 2 saves them.
             WindowDriver::press(*title, 1);
         },
         phrase, red, articleHint, grey},
        {"the title saved", [&] { WindowDriver::press(*title, 2); }, phrase, red, articleHint, grey},
        {"regenerated after the save", [&] { main->run(MainCommand::Generate); }, phrase, red, articleHint,
         grey},
        {"a wording typed and tried",
         [&] {
             main->run(MainCommand::EditArticle);
             WindowDriver::type(article->Lwz(1), wording);
             WindowDriver::press(*article, 1);
         },
         phrase, red, wording, blue},
        {"the article saved and regenerated",
         [&] {
             WindowDriver::press(*article, 2);
             main->run(MainCommand::Generate);
         },
         phrase, red, wording, blue},
        {"the tag emptied and tried",
         [&] {
             main->run(MainCommand::EditTitle);
             // Emptying the only phrase brings the title hint back, in grey.
             WindowDriver::type(title->LBT(1), QString());
             WindowDriver::press(*title, 1);
         },
         titleHint, grey, wording, blue},
        {"the emptied tag saved and regenerated",
         [&] {
             WindowDriver::press(*title, 2);
             main->run(MainCommand::Generate);
         },
         titleHint, grey, wording, blue},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(main->resultText(1), step.title);
        EXPECT_EQ(main->resultText(2), step.article);
        // With an empty expected text, the colour is not checked.
        if (!step.title.isEmpty()) {
            EXPECT_EQ(textColor(1), step.titleColor);
        }
        if (!step.article.isEmpty()) {
            EXPECT_EQ(textColor(2), step.articleColor);
        }
    }
}

TEST_F(MainWindowTest, NoCommandIsLitAfterAnEditorIsSavedOrReopened)
{
    start();
    const std::pair<MainCommand, KitWindow*> cases[] = {{MainCommand::EditTitle, main->titleEditor()},
                                                        {MainCommand::EditArticle, main->articleEditor()}};
    // Collects the commands whose AnB is shown, counting from 1 up to the window's commandCount.
    const auto lit = [](KitWindow* w) {
        QList<int> on;
        for (int i = 1; i <= w->commandCount(); ++i)
            if (!w->AnB(i)->isHidden())
                on.append(i);
        return on;
    };
    for (const auto& [command, editor] : cases) {
        SCOPED_TRACE(static_cast<int>(command));
        const int i = static_cast<int>(command);
        // The user moves onto the command and presses it: it is lit as the editor opens.
        QTest::mouseMove(main->An(i), QPoint(3, 3));
        // The press opens the editor while the pointer is still over the main command.
        QTest::mousePress(main->An(i), Qt::LeftButton, {}, QPoint(3, 3));
        ASSERT_TRUE(editor->isVisible());
        // Then onto the editor's save button, and presses that.
        QTest::mouseMove(editor->An(2), QPoint(3, 3));
        // Hovering the save command lights it and nothing else.
        ASSERT_EQ(lit(editor), QList<int>{2});
        QTest::mousePress(editor->An(2), Qt::LeftButton, {}, QPoint(3, 3));
        ASSERT_TRUE(editor->isHidden());
        ASSERT_TRUE(main->isEnabled());
        // After saving, no main command stays lit, even though the pointer was last over one
        // before the editor opened.
        EXPECT_EQ(lit(main), QList<int>{});

        main->run(command); // opened again
        // Opened again, the editor starts with nothing lit, though its save command was lit when
        // it closed.
        EXPECT_EQ(lit(editor), QList<int>{});
        // Saves and closes, so the next case starts with the main window enabled.
        editor->commandPressed(2);
    }
}

namespace {

// An import of a new name for tag 1 and a new first sentence, stopped by a
// kill after the title file's rename and before the article file's, in a
// child process: one file new, one old, and the journal that names both.
// Gives the new title and article files' bytes.
std::pair<QByteArray, QByteArray> importStoppedAfterFirstRename(const TempDataDir& dir)
{
    // Both new images are built from the files on disk before the fork, so parent and child hold
    // the same bytes.
    const QString titles = dir.file(TitleStore::fileName());
    const QString articles = dir.file(ArticleStore::fileName());
    SlotImage newTitles(readBytes(titles));
    newTitles.put(TitleStore::place(1, 0), QStringLiteral("导入的标签"));
    SlotImage newArticles(readBytes(articles));
    newArticles.put(ArticleStore::place(1, 1), QStringLiteral("导入的句子"));
    // The commit runs in a child process, so its stop cannot take the test process down with it.
    const pid_t child = ::fork();
    if (child == 0) {
        // The hook ends the child with _exit(0) when the commit reaches the rename at index 1, the
        // article file, after the title file has already been renamed; _exit skips destructors and
        // exit handlers, as a kill would.
        FileSetCommit::setFaultHook([](FileSetCommit::Step step, int index) {
            // The comma expression only gives the lambda its int type; _exit never returns.
            return step == FileSetCommit::Step::Rename && index == 1 ? (::_exit(0), 0) : 0;
        });
        FileSetCommit change(dir.path());
        (void)change.add(titles, newTitles.bytes(), 0600);
        (void)change.add(articles, newArticles.bytes(), 0600);
        (void)change.commit();
        ::_exit(1);
    }
    // The status is not checked: the child is meant to stop at the hook with 0, and reaching the
    // end would exit with 1.
    int status = 0;
    ::waitpid(child, &status, 0);
    return {newTitles.bytes(), newArticles.bytes()};
}

} // namespace

TEST_F(MainWindowTest, StartUpFinishesAnImportStoppedHalfWayBeforeItLoads)
{
    // A first start creates the sample files; everything is then closed so the child writes with
    // no window open.
    start();
    closeAll();
    // An import of new titles and sentences, stopped after the title file's
    // rename and before the article file's, as a kill there would leave it.
    const QString titles = dir.file(TitleStore::fileName());
    const QString articles = dir.file(ArticleStore::fileName());
    const auto [newTitles, newArticles] = importStoppedAfterFirstRename(dir);
    ASSERT_TRUE(FileSetCommit::hasJournal(dir.path()));
    // The article file still holds its old bytes: the stop came before its rename.
    ASSERT_NE(readBytes(articles), newArticles);

    // Starting again must finish the journal before loading: the journal is gone, both files hold
    // the new bytes, and LBq shows the imported name.
    start();
    EXPECT_FALSE(FileSetCommit::hasJournal(dir.path()));
    EXPECT_EQ(readBytes(titles), newTitles);
    EXPECT_EQ(readBytes(articles), newArticles);
    EXPECT_EQ(main->LBq->text(), QStringLiteral("导入的标签"));
}

namespace {

// Runs `change` in a child process, as another program would (its saves are
// not this process's own), and waits for it. The child ends 0 on success.
void byAnotherProgram(const std::function<bool()>& change)
{
    // A child process's writes are not this process's saves, so the watcher treats them as another
    // program's.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(change() ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Fails unless the child exited normally with status 0, that is, unless change returned true.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// An import as the command-line tool makes it, both files in one commit:
// tag 1 gets a new name, every title phrase and every wording of its
// sentences; tag 2 a new name.
void importTags(const TempDataDir& dir)
{
    byAnotherProgram([&dir] {
        SlotWriter titles(dir.file(TitleStore::fileName()));
        SlotWriter articles(dir.file(ArticleStore::fileName()));
        // Slot 0 of a tag holds its name and slots 1 to 60 its title phrases.
        titles.put(TitleStore::place(1, 0), QStringLiteral("导入的标签"));
        titles.put(TitleStore::place(2, 0), QStringLiteral("导入的二号"));
        for (int k = 1; k <= 60; ++k)
            titles.put(TitleStore::place(1, k), QStringLiteral("导入短语"));
        for (int k = 1; k <= ArticleStore::SlotCount; ++k)
            articles.put(ArticleStore::place(1, k), QStringLiteral("导入的句子"));
        // commitAll writes both files as one commit.
        return SlotWriter::commitAll({&titles, &articles}).ok();
    });
}

// Reads a tag's slots through a new store, so the result is what the file holds now and not what
// any window shows.
QStringList tagInFile(int tag)
{
    TitleStore store;
    QStringList texts;
    EXPECT_TRUE(store.ensureAndLoad().ok());
    EXPECT_TRUE(store.load(tag, texts).ok());
    return texts;
}

} // namespace

TEST_F(MainWindowTest, AnotherProgramsImportIsWhatTheNextTitleAndArticleAreMadeOf)
{
    start();
    // The spy records every filesChanged signal with the list of changed file names.
    QSignalSpy told(main->watcher(), &DataDirWatcher::filesChanged);
    importTags(dir);
    // The directory's watch sees it; the check runs once it is quiet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->watcher()->isPending() || told.count() > 0; }, 5000));
    main->watcher()->check();
    // One signal names both files, title file first.
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toStringList(),
              (QStringList{TitleStore::fileName(), ArticleStore::fileName()}));

    EXPECT_EQ(main->LBq->text(), QStringLiteral("导入的标签"));
    EXPECT_EQ(main->List1->item(1)->text(), QStringLiteral("导入的二号"));
    // Generation after the reload uses the imported phrases and sentences.
    main->run(MainCommand::Generate);
    EXPECT_TRUE(main->lastTitle().contains(QStringLiteral("导入短语"))) << main->lastTitle().toStdString();
    EXPECT_TRUE(main->lastArticle().contains(QStringLiteral("导入的句子")));

    // Our own save is not told again.
    main->run(MainCommand::EditTitle);
    WindowDriver::type(main->titleEditor()->LBT(0), QStringLiteral("自己改的"));
    // The editor's close saves through this process; the next check must not report that save.
    main->titleEditor()->close();
    ASSERT_FALSE(main->titleEditor()->isVisible());
    main->watcher()->check();
    EXPECT_EQ(told.count(), 1);
}

TEST_F(MainWindowTest, TitleEditorOpenBeforeAnImportAsksBeforePuttingItsTitlesBack)
{
    start();
    main->run(MainCommand::EditTitle);
    TitleEditor& editor = *main->titleEditor();
    const QString oldName = editor.LBT(0)->text();
    WindowDriver::type(editor.LBT(5), QStringLiteral("我输入的短语"));
    // The import lands while the editor is open with typed but unsaved text.
    importTags(dir);
    main->watcher()->check();
    // The open editor keeps what is typed and what it opened with.
    EXPECT_EQ(editor.LBT(5)->text(), QStringLiteral("我输入的短语"));
    // The open editor still shows its typed phrase and the name it opened with, not the imported
    // ones.
    EXPECT_EQ(editor.LBT(0)->text(), oldName);

    // First press: nothing saved, the change told in the editor.
    editor.close();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(main->isEnabled());
    // Line breaks are removed before searching, since the message is wrapped to fit its panel.
    const QString told = WindowDriver::message(editor)->text().remove(QLatin1Char('\n'));
    EXPECT_TRUE(told.contains(QStringLiteral("标签 1 的标题在打开之后已被其他程序修改")))
        << told.toStdString();
    EXPECT_EQ(editor.LBT(5)->text(), QStringLiteral("我输入的短语"));
    // After the first close the file still holds the imported phrase.
    EXPECT_EQ(tagInFile(1).value(5), QStringLiteral("导入短语"));

    // Second press: the boxes overwrite tag 1; tag 2's new name stays.
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(main->isEnabled());
    // The second close writes every slot of tag 1 from the editor's boxes, old name included; tag
    // 2, which the editor did not hold, keeps its imported name.
    EXPECT_EQ(tagInFile(1).value(5), QStringLiteral("我输入的短语"));
    EXPECT_EQ(tagInFile(1).value(0), oldName);
    EXPECT_EQ(tagInFile(2).value(0), QStringLiteral("导入的二号"));
    EXPECT_EQ(main->List1->item(1)->text(), QStringLiteral("导入的二号"));
    // The article editor was not open: it took the imported sentences.
    main->run(MainCommand::Generate);
    // The imported sentences survive, since the article editor was not open during the import.
    EXPECT_TRUE(main->lastArticle().contains(QStringLiteral("导入的句子")));
}

TEST_F(MainWindowTest, HalfDoneImportIsNotShownUntilItsJournalIsFinished)
{
    start();
    QSignalSpy told(main->watcher(), &DataDirWatcher::filesChanged);
    // Another program's import stops after its first rename: one file new,
    // one old, and the journal that names both.
    importStoppedAfterFirstRename(dir);
    ASSERT_TRUE(FileSetCommit::hasJournal(dir.path()));

    // While the writer may still be at it, nothing is read.
    main->watcher()->check();
    EXPECT_EQ(told.count(), 0);
    EXPECT_TRUE(main->watcher()->isPending());
    EXPECT_NE(main->LBq->text(), QStringLiteral("导入的标签"));
    // A journal that stays is a stopped writer's: it is finished, then both files are read.
    for (int i = 0; i < 20 && told.isEmpty(); ++i)
        main->watcher()->check();
    // Within at most twenty checks the journal that stays is finished and removed, and one signal
    // names both files.
    EXPECT_FALSE(FileSetCommit::hasJournal(dir.path()));
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toStringList(),
              (QStringList{TitleStore::fileName(), ArticleStore::fileName()}));
    EXPECT_EQ(main->LBq->text(), QStringLiteral("导入的标签"));
    // The article editor's stored slot 1, trimmed, holds the imported sentence.
    EXPECT_EQ(main->articleEditor()->storedSlots().value(1).trimmed(), QStringLiteral("导入的句子"));
}

TEST_F(MainWindowTest, ACopyIsRecordedAndTheBoxMarkedWhileItsTextWasPostedBefore)
{
    start();
    // Start-up and generating make no log.
    EXPECT_FALSE(QFileInfo::exists(dir.file(PostLog::fileName())));
    for (int box = 1; box <= 2; ++box)
        EXPECT_TRUE(main->postedMark(box)->isHidden()) << box;

    const QString title = main->lastTitle();
    const QDateTime before = QDateTime::currentDateTime();
    // The same title is copied twice, so the count in the mark goes from 1 to 2.
    for (int times = 1; times <= 2; ++times) {
        QTest::mousePress(main->Text1(1), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(main->Text1(1), Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(desktop.clipboard.last(), title);
        Label* mark = main->postedMark(1);
        EXPECT_TRUE(mark->isVisibleTo(main));
        EXPECT_TRUE(main->postedMark(2)->isHidden());
        // In local time, to the minute.
        const QString tooltip = mark->toolTip();
        // The tooltip starts with the posting count followed by the latest time.
        const QString prefix = QStringLiteral("已发布过 %1 次，最近一次 ").arg(times);
        ASSERT_TRUE(tooltip.startsWith(prefix)) << tooltip.toStdString();
        // The time is parsed back and must be within 120 seconds of the moment before the copies,
        // allowing for its minute precision.
        const QDateTime last =
            QDateTime::fromString(tooltip.mid(prefix.size()), QStringLiteral("yyyy-MM-dd HH:mm"));
        EXPECT_LE(qAbs(last.secsTo(before)), 120) << tooltip.toStdString();
    }
    PostLog log(dir.path());
    QList<Posting> postings;
    ASSERT_EQ(log.readAll(&postings), QString());
    // Two postings, the first for tag 1 as a title with the copied text.
    ASSERT_EQ(postings.size(), 2);
    EXPECT_EQ(postings[0].tag, 1);
    EXPECT_EQ(postings[0].kind, PostKind::Title);
    EXPECT_EQ(postings[0].text, title);

    // A new title that was never posted has no mark; the same one again has.
    for (int draw = 0; draw < 200 && main->lastTitle() == title; ++draw)
        main->run(MainCommand::Generate);
    // Up to 200 generations to get a different title; the mark must be hidden for one that was
    // never posted.
    ASSERT_NE(main->lastTitle(), title);
    EXPECT_TRUE(main->postedMark(1)->isHidden());
    for (int draw = 0; draw < 2000 && main->lastTitle() != title; ++draw)
        main->run(MainCommand::Generate);
    // Up to 2000 more generations to draw the first title again; the mark must come back for it.
    ASSERT_EQ(main->lastTitle(), title);
    EXPECT_TRUE(main->postedMark(1)->isVisibleTo(main));

    // The title editor counts the tag's titles posted: 1 of sample tag 1's 21.
    main->run(MainCommand::EditTitle);
    // FigureChecks::settled gives the editor's figures once they are final: 21 possible titles, 1
    // posted, and 21 − 1 = 20 never posted.
    EXPECT_EQ(FigureChecks::settled(main->titleEditor()->figures()),
              QStringLiteral("本标签可生成 21 种不同的标题，已发布 1 种，还有 20 种没发布过"));
}

TEST_F(MainWindowTest, ADamagedPostingLogIsToldOnceWhileCopyingGoesOn)
{
    start();
    // 200 repeats of a short byte string that is not a posting log.
    const QByteArray garbage = QByteArray("\x01\x02 no database here ").repeated(200);
    writeBytes(dir.file(PostLog::fileName()), garbage);
    // The message label is fetched before the copy so its visibility can be checked afterwards.
    QLabel* problem = WindowDriver::message(*main);
    QTest::mousePress(main->Text1(1), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(main->Text1(1), Qt::LeftButton, {}, QPoint(5, 5));
    // The copy still reaches the clipboard although the log cannot be read.
    EXPECT_EQ(desktop.clipboard.last(), main->lastTitle());
    ASSERT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().contains(QStringLiteral("已损坏"))) << problem->text().toStdString();
    // The mark stays hidden, since no posting count can be read.
    EXPECT_TRUE(main->postedMark(1)->isHidden());
    // Put away, it does not come back with every copy and generation.
    QTest::mousePress(problem, Qt::LeftButton, {}, QPoint(5, 5));
    main->run(MainCommand::Generate);
    QTest::mousePress(main->Text1(1), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(main->Text1(1), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(desktop.clipboard.last(), main->lastTitle());
    // Another generation and copy do not bring the message back.
    EXPECT_TRUE(problem->isHidden());
    // The damaged log is left byte for byte as it was.
    EXPECT_EQ(readBytes(dir.file(PostLog::fileName())), garbage);
}

TEST_F(MainWindowTest, ADoubleClickOnTheTitleCopiesOnceAndRecordsOnePosting)
{
    start();
    // Real mouse gestures need the window on screen, so the test waits until it is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    MouseGestures mouse;
    // A double click at (20, 6) inside the title box.
    mouse.doubleClick(main, MouseGestures::on(main->Text1(1), QPoint(20, 6)));
    // The whole clipboard log holds a single entry: the double click copies once.
    EXPECT_EQ(desktop.clipboard, QStringList{main->lastTitle()});
    PostLog log(dir.path());
    QList<Posting> postings;
    ASSERT_EQ(log.readAll(&postings), QString());
    // The log holds one posting, not two.
    EXPECT_EQ(postings.size(), 1);
}

TEST_F(MainWindowTest, ADoubleClickOnACommandThatShowsAWindowLeavesItShown)
{
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    struct Case
    {
        MainCommand command;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {MainCommand::PickTag, [this] { return !main->List1->isHidden(); }},
        {MainCommand::InfoAssistant, [this] { return main->infoAssistant()->isVisible(); }},
        {MainCommand::Help, [this] { return main->help().direction() == HelpSlide::Direction::In; }},
        {MainCommand::Links, [this] { return main->linkWindow()->isVisible(); }},
        {MainCommand::Accounts, [this] { return main->accountWindow()->isVisible(); }},
        {MainCommand::Search, [this] { return main->searchWindow()->isVisible(); }},
        {MainCommand::Clippings, [this] { return main->clippingsWindow()->isVisible(); }},
    };
    MouseGestures mouse;
    for (const Case& c : cases) {
        const int index = static_cast<int>(c.command);
        SCOPED_TRACE(index);
        // The centre of An(index), used for all three clicks of the case.
        const QPoint at = MouseGestures::centreOf(main->An(index));
        // The first click shows the window; for the tag list, ten slides then bring it all the way
        // in.
        mouse.click(main, at);
        // The tag list has slid in by the time of the second press.
        for (int i = 0; i < 10; ++i)
            main->slideTagList();
        // The second click follows closely enough to count as a double click, and the window must
        // still be shown after it.
        mouse.click(main, at);
        EXPECT_TRUE(c.shown());
        // Put away again by a press of its own.
        mouse.pause();
        // Clicks separated by pauses count as single clicks; this one puts the window away, so the
        // next case starts with nothing shown.
        mouse.click(main, at);
        mouse.pause();
    }
}

TEST_F(MainWindowTest, ACloseRequestWhileAnEditorIsOpenBringsTheEditorForward)
{
    start();
    for (MainCommand command : {MainCommand::EditTitle, MainCommand::EditArticle}) {
        SCOPED_TRACE(static_cast<int>(command));
        main->run(command);
        // Both editors are handled as TagEditor, so box(1) and close() are the same calls for
        // each.
        TagEditor* editor = command == MainCommand::EditTitle
                                ? static_cast<TagEditor*>(main->titleEditor())
                                : static_cast<TagEditor*>(main->articleEditor());
        editor->box(1)->setText(QStringLiteral("还在编辑"));
        // close() returns false: the request is refused while an editor is open, ended stays 0,
        // and the editor keeps its text on top.
        EXPECT_FALSE(main->close());
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->box(1)->text(), QStringLiteral("还在编辑"));
        EXPECT_FALSE(main->isEnabled());
        editor->close(); // its own way out: saved, and the main window back
        EXPECT_TRUE(main->isEnabled());
    }
    // Without an editor, a close request ends the program.
    main->close();
    // Once no editor is open, the close request calls endProgram once.
    EXPECT_EQ(ended, 1);
    main = nullptr;
}

TEST_F(MainWindowTest, APageThatCannotBeOpenedIsToldWithTheReason)
{
    start();
    // The reason the fake desktop gives when it fails to open a page.
    desktop.openFailure = QStringLiteral("没有找到可以打开网址的浏览器（xdg-open: no method available）");
    main->run(MainCommand::Update);
    // The message holds the page address and the reason, joined by a full-width colon.
    expectTold(*main, QStringLiteral("无法打开 %1：%2").arg(Settings::updatePage(), desktop.openFailure));
}

TEST_F(MainWindowTest, TheProgramStartsOnTheTagTheUserLastHad)
{
    // The settings live in the user's configuration directory, apart from the data.
    const QString settings =
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("morrowleaf/morrowleaf.conf"));
    // XDG_CONFIG_HOME points inside the test's root, so the settings file is written there and not
    // in the user's real configuration.
    ASSERT_TRUE(settings.startsWith(dir.root()));
    start();
    EXPECT_EQ(main->tag(), 1);
    // Row 6 is tag 7.
    main->List1->setCurrentRow(6);
    main->pickTagFromList();
    ASSERT_EQ(main->tag(), 7);
    // The data directory's listing is taken so the restart can show the tag was not stored there.
    const QStringList dataFiles = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    closeAll();
    start();
    EXPECT_EQ(main->tag(), 7);
    EXPECT_EQ(main->LBq->text(), main->titleEditor()->tagNames()[7]);
    EXPECT_EQ(main->titleEditor()->tag(), 7);
    EXPECT_EQ(main->articleEditor()->tag(), 7);
    EXPECT_EQ(main->List1->item(6)->text(), main->LBq->text());
    // The data directory holds the same files after the restart as before it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), dataFiles);
    closeAll();

    // What is kept there, and the tag a start takes from it.
    const std::pair<QByteArray, int> kept[] = {
        {"[General]\nlastTag=100\n", 100}, // the last tag
        {"[General]\nlastTag=0\n", 1},     // out of range
        {"[General]\nlastTag=101\n", 1},   // out of range
        {"[General]\nlastTag=-3\n", 1},    // out of range
        {"[General]\nlastTag=zwei\n", 1},  // no number
        {"\x01\xff\xfe garbage", 1},       // no settings at all
        {"", 1},                           // empty
    };
    // lastTag 100 is taken as it is; 0, 101, −3, a non-number, garbage and an empty file each
    // start on tag 1, so only tags 1 to 100 are taken from the file.
    for (const auto& [bytes, tag] : kept) {
        SCOPED_TRACE(bytes.toStdString());
        writeBytes(settings, bytes);
        start();
        EXPECT_EQ(main->tag(), tag);
        EXPECT_EQ(main->LBq->text(), main->titleEditor()->tagNames()[tag]);
        closeAll();
    }
    // With no settings file, the start takes tag 1.
    ASSERT_TRUE(QFile::remove(settings));
    start();
    EXPECT_EQ(main->tag(), 1);
}

TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenIsToldAndTheTagStillChanges)
{
    const QString settings =
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("morrowleaf/morrowleaf.conf"));
    // A directory where the file should be makes every write of that path fail.
    ASSERT_TRUE(QDir().mkpath(settings)); // a directory where the file should be
    start();
    main->List1->setCurrentRow(4);
    // Row 4 is tag 5; the pick goes through even though it cannot be stored.
    main->pickTagFromList();
    EXPECT_EQ(main->tag(), 5);
    QLabel* message = WindowDriver::message(*main);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisibleTo(main));
    // The message holds the settings path in native form, so the user can find it.
    EXPECT_TRUE(static_cast<MessageLabel*>(message)->message().contains(QDir::toNativeSeparators(settings)))
        << static_cast<MessageLabel*>(message)->message().toStdString();
}

TEST_F(MainWindowTest, ATitleTooLongForItsBoxShowsWholeInItsTooltip)
{
    {
        TitleStore store; // tag 1: one phrase of 20 characters in each group of set A, set B empty
        ASSERT_TRUE(store.ensureAndLoad().ok());
        QStringList texts;
        ASSERT_TRUE(store.load(1, texts).ok());
        for (int k = 1; k <= 60; ++k)
            texts[k].clear();
        texts[1] = QStringLiteral("丽江古城阳光客栈温馨舒适干净整洁安静一");
        texts[11] = QStringLiteral("房间宽敞明亮设施齐全交通便利购物方便二");
        texts[21] = QStringLiteral("欢迎各位朋友入住价格优惠随时可以看房三");
        ASSERT_TRUE(store.save(1, texts).ok());
    }
    start();
    // The generated title is 57 characters long, more than the box can show at once.
    ASSERT_EQ(main->lastTitle().size(), 57);
    QTest::mouseMove(main->Text1(1), QPoint(20, 6));
    // Hovering the box shows the whole title in its tooltip.
    EXPECT_EQ(main->Text1(1)->toolTip(), main->lastTitle());
    // The cursor stands at 0, so the box shows the start of the title.
    EXPECT_EQ(static_cast<QLineEdit*>(main->Text1(1))->cursorPosition(), 0);
}
