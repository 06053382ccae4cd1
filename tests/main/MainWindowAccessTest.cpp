/*
 * Drives MainWindow through Qt's accessibility interfaces and keyboard events, so the checks
 * follow the program as a screen reader or keyboard user meets it. Each test gets a fresh fixture
 * that builds a MainWindow in a temporary data directory with a fake desktop, switches off its
 * start-up timer and runs eleven start-up ticks by hand, so the main window is up before the test
 * begins. The helpers press a control through its accessible press action, bring a window to the
 * front, and send keys to whichever widget Qt reports as focused, so a test follows focus as each
 * key moves it. TearDown deletes every top-level widget and flushes deferred deletions, so no
 * window outlives its test.
 */
#include "accounts/AccountWindow.h"
#include "article/ArticleEditor.h"
#include "assist/InfoAssistant.h"
#include "clippings/ClippingsWindow.h"
#include "core/ui/CopyConfirmPopup.h"
#include "core/ui/FocusMark.h"
#include "links/LinkWindow.h"
#include "main/MainWindow.h"
#include "search/SearchWindow.h"
#include "support/FakeDesktop.h"
#include "support/TempDataDir.h"
#include "title/TitleEditor.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// The program as screen readers and keyboard users meet it.
namespace {

// Each test builds a new instance, so ended starts at zero and main points at a window made only
// for that test.
class MainWindowAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MainWindow::StartOptions options;
        // Points the program at this test's own temporary directory, so no test reads or writes
        // another's files.
        options.dataDir = dir.path();
        // Always reports the only running copy; a false answer takes the second-copy path, which
        // MainWindowTest shows builds no editors and creates no files.
        options.isOnlyCopy = [] { return true; };
        // Counts requests to end the program instead of quitting the process, so a test can check
        // that a key did or did not end it.
        options.endProgram = [this] { ++ended; };
        main = new MainWindow(options);
        // The real timer could tick while events are processed, on top of the hand-driven ticks
        // below; with it disabled, the tick count is exact.
        main->TimKs->setEnabled(false);
        // Ten ticks move the splash bar across its track and the eleventh shows the main window
        // and drops the splash, as SplashBarAdvancesTenTimesThenTheMainWindowShows checks.
        for (int i = 0; i < 11; ++i)
            main->startupTick();
    }

    void TearDown() override
    {
        // Deleting one top-level widget can delete others it owns, so the list is fetched again on
        // every pass instead of walking a copy that could hold deleted widgets.
        while (!QApplication::topLevelWidgets().isEmpty())
            delete QApplication::topLevelWidgets().constFirst();
        // Widgets scheduled with deleteLater are destroyed here, so none of them is still alive
        // when the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Uses EXPECT rather than ASSERT because a gtest ASSERT can only be used in a function
    // returning void; a missing interface is recorded as a failure and the pointer is still
    // returned.
    static QAccessibleInterface* accessible(QObject* object)
    {
        QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
        EXPECT_NE(found, nullptr);
        return found;
    }

    static void press(QWidget* control)
    {
        // Runs the control's accessible press action, the route a screen reader takes, rather than
        // a synthetic mouse click, so the test shows that the action reaches the command.
        accessible(control)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    static void activate(QWidget* window)
    {
        // Keys only reach a window's focus widget once that window is active, so every keyboard
        // test calls this first.
        window->activateWindow();
        // A fatal failure here ends only this helper; the calling test carries on unless it checks
        // for fatal failures itself.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    static void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Looks up the focused widget on every call, so each key goes where the previous key left
        // focus, not to a widget fixed in advance.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // The parameter is a plain int so callers can pass Qt::Key values directly; it is cast
        // back for QTest.
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }

    // Owns the temporary data directory for the whole test; it is declared first, so it is
    // destroyed last.
    TempDataDir dir;
    // Stands in for the desktop's clipboard and services; tests read desktop.clipboard for copied
    // texts and desktop.secret for whether each copy was flagged secret.
    FakeDesktop desktop;
    // Not held by a smart pointer: the sweep of top-level widgets in TearDown deletes it.
    MainWindow* main = nullptr;
    // Raised by the endProgram callback; tests compare it with 0 or 1.
    int ended = 0;
};

} // namespace

// Accessible roles and names must match the captions drawn on the window, since a screen reader
// reads the name and not the picture.
TEST_F(MainWindowAccessTest, CommandsArePushButtonsNamedAsThePictureShowsThem)
{
    const QStringList names = {
        QStringLiteral("打开标签"),   QStringLiteral("标题造句"),     QStringLiteral("文章造句"),
        QStringLiteral("文章开始"),   QStringLiteral("打开辅助"),     QStringLiteral("?"),
        QStringLiteral("关闭"),       QStringLiteral("打开网址搜藏"), QStringLiteral("打开信息搜藏"),
        QStringLiteral("检索关键词"), QStringLiteral("打开文章搜藏"), QStringLiteral("点击下载软件最新版本")};
    // Indexes 1 to 12 map onto the list in order through names.at(i - 1), so the loop bound must
    // stay equal to the list's twelve entries.
    for (int i = 1; i <= 12; ++i) {
        QAccessibleInterface* button = accessible(main->An(i));
        EXPECT_EQ(button->role(), QAccessible::Button) << i;
        EXPECT_EQ(button->text(QAccessible::Name), names.at(i - 1)) << i;
    }
    // The boxes: named, and read only.
    const std::pair<int, const char16_t*> boxes[] = {{1, u"标题"}, {2, u"文章"}};
    // Both result boxes must report read-only, since a key or a click on them copies the text
    // rather than editing it.
    for (const auto& [i, name] : boxes) {
        QAccessibleInterface* box = accessible(main->Text1(i));
        EXPECT_EQ(box->text(QAccessible::Name), QString::fromUtf16(name));
        EXPECT_TRUE(box->state().readOnly) << i;
    }
}

// Each press goes through the accessibility action, so every check confirms that the action
// reaches the same handler a mouse click does.
TEST_F(MainWindowAccessTest, PressActionsDoWhatAClickDoes)
{
    // 标题造句: the title editor opens and the main window waits.
    press(main->An(static_cast<int>(MainCommand::EditTitle)));
    EXPECT_TRUE(main->titleEditor()->isVisible());
    // The main window is disabled while the editor is open, so input can only go to the editor
    // until it is closed.
    EXPECT_FALSE(main->isEnabled());
    press(main->titleEditor()->An(2)); // 如满意按此钮存储并退出
    EXPECT_FALSE(main->titleEditor()->isVisible());
    EXPECT_TRUE(main->isEnabled());
    // 文章开始: a new article (the sample tag's 40 sentences never give the same twice in a row).
    const QString before = main->lastArticle();
    press(main->An(static_cast<int>(MainCommand::Generate)));
    EXPECT_NE(main->lastArticle(), before);
    // resultText(2) is what the article box shows; it must equal the article just generated, not
    // only differ from the previous one.
    EXPECT_EQ(main->resultText(2), main->lastArticle());
    // A collection button shows its window.
    press(main->An(static_cast<int>(MainCommand::Links)));
    // linkWindow is built before the press; the press only has to make it visible.
    EXPECT_TRUE(main->linkWindow()->isVisible());
}

TEST_F(MainWindowAccessTest, TabGoesFromTheBoxesThroughTheCommandsAndEnterRunsOne)
{
    activate(main);
    // Focus is put on the title box first, so the first Tab below lands on the article box, the
    // first name in the expected order.
    main->Text1(1)->setFocus(Qt::MouseFocusReason);
    QStringList order;
    // Thirteen presses: one to the article box, eleven to the shown commands and one to wrap back
    // to the title box. The posted mark between the boxes is not in the order because nothing has
    // been copied yet.
    for (int i = 0; i < 13; ++i) {
        key(Qt::Key_Tab);
        order.append(accessible(QApplication::focusWidget())->text(QAccessible::Name));
    }
    // Round the window and back to the title box; the hidden tag list and update button are passed over.
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("文章"), QStringLiteral("打开标签"), QStringLiteral("标题造句"),
                           QStringLiteral("文章造句"), QStringLiteral("文章开始"), QStringLiteral("打开辅助"),
                           QStringLiteral("?"), QStringLiteral("关闭"), QStringLiteral("打开网址搜藏"),
                           QStringLiteral("打开信息搜藏"), QStringLiteral("检索关键词"),
                           QStringLiteral("打开文章搜藏"), QStringLiteral("标题")}));
    // Back to 文章开始, marked and lit; Space runs it.
    for (int i = 0; i < 8; ++i)
        key(Qt::Key_Backtab, Qt::ShiftModifier);
    // Eight Shift+Tab presses from the title box go back through 打开文章搜藏, 检索关键词, 打开信息搜藏, 打开网址搜藏,
    // 关闭, ?, 打开辅助 and stop on 文章开始.
    QWidget* generate = main->An(static_cast<int>(MainCommand::Generate));
    ASSERT_EQ(QApplication::focusWidget(), generate);
    // Keyboard focus must light the command the same way hovering does in
    // HoverShowsTooltipsOfTheCommands.
    EXPECT_TRUE(main->AnB(static_cast<int>(MainCommand::Generate))->isVisible());
    auto* mark = main->findChild<FocusMark*>(QStringLiteral("FocusMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    // The focus mark stands one pixel outside the command on every side; a command at (314, 200,
    // 89, 24) gives a mark at (313, 199, 91, 26).
    EXPECT_EQ(mark->geometry(), generate->geometry().adjusted(-1, -1, 1, 1));
    const QString before = main->lastArticle();
    // Space must run the command just as a press does, so the last article changes.
    key(Qt::Key_Space);
    EXPECT_NE(main->lastArticle(), before);
}

TEST_F(MainWindowAccessTest, EnterOrSpaceInTheTitleOrArticleBoxCopiesItAsAClickDoes)
{
    activate(main);
    // Focus starts on the last command in the tab order, so one Tab wraps round to the title box,
    // as a user going round the window would reach it.
    main->An(static_cast<int>(MainCommand::Clippings))->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab); // round to the title box
    ASSERT_EQ(QApplication::focusWidget(), main->Text1(1));
    // Return copies the box; the fake desktop records each clipboard write, so the last entry must
    // be the title now shown.
    key(Qt::Key_Return);
    ASSERT_FALSE(desktop.clipboard.isEmpty());
    EXPECT_EQ(desktop.clipboard.last(), main->lastTitle());
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), main->Text1(2));
    // Space is the other copy key on a box, and it must copy the same text a click on the article
    // would.
    key(Qt::Key_Space);
    EXPECT_EQ(desktop.clipboard.last(), main->lastArticle());
    // The box is back to its resting colour, as after a click.
    EXPECT_EQ(main->Text1(2)->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(MainWindowAccessTest, EscapeTakesEachWindowsOwnWayOutAndLeavesTheMainWindowAlone)
{
    activate(main);
    main->Text1(2)->setFocus();
    // The main window has no Escape way out: ended stays at zero here, whereas a close request on
    // the main window raises it.
    key(Qt::Key_Escape);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(main->isVisible());

    // An editor saves and leaves: a changed tag name reaches the main window.
    main->run(MainCommand::EditTitle);
    TitleEditor* editor = main->titleEditor();
    activate(editor);
    // The name is written into LBT(0) directly and Escape pressed in that box; the new name only
    // reaches the main list if Escape saved it.
    editor->LBT(0)->setText(QStringLiteral("键盘改的名字"));
    editor->LBT(0)->setFocus();
    key(Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(main->isEnabled());
    // List1 row r holds the name of tag r + 1, so the saved name of tag 1 shows in row 0.
    EXPECT_EQ(main->List1->item(0)->text(), QStringLiteral("键盘改的名字"));

    // A helper hides.
    main->run(MainCommand::InfoAssistant);
    activate(main->infoAssistant());
    // Focus is put inside the helper window, so Escape is delivered to that window and not to the
    // main one.
    main->infoAssistant()->An(1)->setFocus();
    key(Qt::Key_Escape);
    EXPECT_FALSE(main->infoAssistant()->isVisible());
    main->run(MainCommand::Clippings);
    activate(main->clippingsWindow());
    main->clippingsWindow()->An(1)->setFocus();
    key(Qt::Key_Escape);
    // The clippings window gives the same answer to Escape as the info assistant: it hides rather
    // than closes for good.
    EXPECT_FALSE(main->clippingsWindow()->isVisible());
}

TEST_F(MainWindowAccessTest, EveryWindowAndEveryBoxHasAName)
{
    const std::pair<QWidget*, const char16_t*> windows[] = {
        {main, u"Morrowleaf"},
        {main->titleEditor(), u"标题造句"},
        {main->articleEditor(), u"文章造句"},
        {main->infoAssistant(), u"信息复制"},
        {main->linkWindow(), u"网址收藏"},
        {main->searchWindow(), u"搜索查询"},
        {main->accountWindow(), u"信息管理"},
        {main->clippingsWindow(), u"文章收藏"},
    };
    // Every top-level window must report the Window role and a name, which a screen reader
    // announces when the window comes up.
    for (const auto& [window, name] : windows) {
        QAccessibleInterface* w = accessible(window);
        EXPECT_EQ(w->role(), QAccessible::Window);
        EXPECT_EQ(w->text(QAccessible::Name), QString::fromUtf16(name));
        // Every box and every button of the window (its rows made) has a name.
        window->show();
        for (QWidget* control : window->findChildren<QWidget*>()) {
            QAccessibleInterface* c = accessible(control);
            // Only editable boxes and buttons must carry a name, and among those only ones that
            // take focus and are visible within their window; labels, pictures and hidden controls
            // are not checked.
            const bool named = c->role() == QAccessible::EditableText || c->role() == QAccessible::Button;
            if (named && control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(window)) {
                // The failure message carries the window name, the control's object name, class
                // and parent name, so an unnamed control can be found among many.
                EXPECT_FALSE(c->text(QAccessible::Name).isEmpty())
                    << QString::fromUtf16(name).toStdString() << " " << control->objectName().toStdString()
                    << " " << control->metaObject()->className() << " in "
                    << control->parentWidget()->objectName().toStdString();
            }
        }
    }
    // Boxes named as their windows' messages name them.
    EXPECT_EQ(accessible(main->titleEditor()->LBT(13))->text(QAccessible::Name),
              QStringLiteral("第一独立标题·词组二·第3行"));
    // Names are built from a box's place in the editor, matching how the editor's own messages
    // name it, so a problem message and a screen reader point at the same box.
    EXPECT_EQ(accessible(main->articleEditor()->Lwz(52))->text(QAccessible::Name),
              QStringLiteral("第12句的第二种说法"));
    // box(column, row) takes the column first and the row second; its name puts the row before the
    // column.
    EXPECT_EQ(
        accessible(main->accountWindow()->box(AccountWindow::Column::Password, 3))->text(QAccessible::Name),
        QStringLiteral("第3行·密码"));
}

TEST_F(MainWindowAccessTest, ATagIsPickedFromTheListWithTheKeyboard)
{
    activate(main);
    QWidget* pickTag = main->An(static_cast<int>(MainCommand::PickTag));
    pickTag->setFocus(Qt::TabFocusReason);
    // Return on 打开标签 starts the list's slide; ten slideTagList calls complete it, the same ten
    // steps TagListSlidesDownAndHidesAtOnce measures.
    key(Qt::Key_Return);
    for (int i = 0; i < 10; ++i)
        main->slideTagList();
    ASSERT_TRUE(main->List1->isVisible());
    // The list has the keyboard as it comes in.
    ASSERT_EQ(QApplication::focusWidget(), main->List1);
    // The list arrives with row 0 (tag 1) current; two Down presses reach row 2, which Return
    // picks as tag 3.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(main->tag(), 3);
    EXPECT_TRUE(main->List1->isHidden());
    // LBq shows the picked row's text, the same name the list shows.
    EXPECT_EQ(main->LBq->text(), main->List1->item(2)->text());
    // And gives it back to 打开标签, where it came from.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), pickTag);
}

TEST_F(MainWindowAccessTest, AListScrollsToTheRowTheKeyboardReaches)
{
    main->run(MainCommand::Links);
    LinkWindow* links = main->linkWindow();
    activate(links);
    RowList& list = links->list();
    // The list starts scrolled to the top, so any scrolling seen below is caused by the Tab
    // presses.
    ASSERT_EQ(list.VScroll1->value(), 0);
    // Down the rows' edit buttons past the foot of the viewport, then back to the top.
    list.An1(39)->setFocus(Qt::TabFocusReason);
    for (int row = 40; row <= 41; ++row) {
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), list.An1(row));
        // The visible band is the viewport Pic0's size placed at the scroll value in content
        // coordinates: for example, a scroll value of 600 and a height of 400 cover content from
        // 600 to 1000.
        const QRect seen(0, list.VScroll1->value(), list.Pic0->width(), list.Pic0->height());
        EXPECT_TRUE(seen.contains(list.An1(row)->geometry())) << row;
    }
    list.An1(2)->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), list.An1(1));
    // Going back up, the scroll value must not be past row 1's top, so that row is not cut off
    // above the viewport.
    EXPECT_LE(list.VScroll1->value(), list.An1(1)->y());
}

TEST_F(MainWindowAccessTest, AnEditPanelIsReadAsItIsDrawn)
{
    main->run(MainCommand::Accounts);
    AccountWindow* accounts = main->accountWindow();
    activate(accounts);
    // A press on row 1's An1 must show the edit panel PicEdit before its tab order can be walked.
    press(accounts->list().An1(1));
    ASSERT_TRUE(accounts->PicEdit->isVisible());
    // Focus starts on Text1(0) and the next six Tab stops are recorded; the expected order follows
    // the panel as it is laid out on screen.
    accounts->Text1(0)->setFocus();
    QStringList order;
    for (int i = 0; i < 6; ++i) {
        key(Qt::Key_Tab);
        order.append(accessible(QApplication::focusWidget())->text(QAccessible::Name));
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("用户名"), QStringLiteral("126 邮箱"),
                                  QStringLiteral("密码"), QStringLiteral("163 邮箱"), QStringLiteral("邮箱"),
                                  QStringLiteral("存储并退出")}));
}

TEST_F(MainWindowAccessTest, EveryValueAClickCopiesIsCopiedByEnterSpaceAndCtrlCWithTheSameConfirmation)
{
    // The first value a window shows.
    const auto firstShown = [](const std::function<QLineEdit*(int)>& value, int count) -> QLineEdit* {
        // Rows are counted from 1; empty rows are passed over so the copy has a text to compare
        // against.
        for (int i = 1; i <= count; ++i)
            if (!value(i)->text().isEmpty())
                return value(i);
        // nullptr when every row is empty; the loop below then fails that cell fatally.
        return nullptr;
    };
    const auto account = [&](AccountWindow::Column column) {
        return firstShown([&, column](int r) { return main->accountWindow()->box(column, r); },
                          RowList::RowCount);
    };
    // Each entry names a value, the command that shows its window, how to find the value, and
    // whether its copy must be flagged secret.
    const struct
    {
        const char* what;
        MainCommand shows; // the command that shows its window (Exit: the main window's own)
        std::function<QLineEdit*()> value;
        // Expected last entry of desktop.secret: in this table only the password is true.
        bool secret;
    } cells[] = {
        {"user name", MainCommand::Accounts, [&] { return account(AccountWindow::Column::User); }, false},
        {"password", MainCommand::Accounts, [&] { return account(AccountWindow::Column::Password); }, true},
        {"clipping", MainCommand::Clippings,
         [&] {
             return firstShown([&](int r) { return main->clippingsWindow()->TextWz(r); }, RowList::RowCount);
         },
         false},
        {"info field", MainCommand::InfoAssistant,
         [&] { return firstShown([&](int k) { return main->infoAssistant()->LB(k); }, 21); }, false},
        {"title", MainCommand::Exit, [&] { return static_cast<QLineEdit*>(main->Text1(1)); }, false},
    };
    // Return, Space and Ctrl+C are each tried on every value and must behave the same as a click.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}, {Qt::Key_C, Qt::ControlModifier}};
    for (const auto& cell : cells) {
        // The value is looked up before its window is shown, so lookups must not depend on
        // visibility.
        QLineEdit* value = cell.value();
        ASSERT_NE(value, nullptr) << cell.what;
        // The command shows the window, or hides it when it shows already.
        if (!value->isVisible())
            main->run(cell.shows);
        // The visibility check above matters for the password cell: the user-name cell already
        // opened the accounts window, and running Accounts again would hide it.
        ASSERT_TRUE(value->isVisible()) << cell.what;
        // Tab reaches it.
        EXPECT_TRUE(value->focusPolicy() & Qt::TabFocus) << cell.what;
        for (const auto& [k, modifiers] : keys) {
            // Each key starts from the same state: the window active, focus on the value, any
            // confirmation popup expired, and both logs emptied. Nothing left by the previous key
            // can then satisfy the checks.
            activate(value->window());
            value->setFocus(Qt::TabFocusReason);
            if (CopyConfirmPopup::isLoaded())
                CopyConfirmPopup::instance().expire();
            // Flushes deferred deletions, so nothing scheduled by the previous key is still alive
            // when the next key is sent.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            desktop.clipboard.clear();
            desktop.secret.clear();
            // Sent to the value widget itself, not to the focus widget, so a focus change
            // elsewhere cannot send the key somewhere else.
            QTest::keyClick(value, k, modifiers);
            // Exactly one clipboard write per key; two writes would fail here even if both held
            // the right text.
            ASSERT_EQ(desktop.clipboard.size(), 1) << cell.what << " key " << k;
            EXPECT_EQ(desktop.clipboard.last(), value->text()) << cell.what;
            // Only the password column must ask the desktop to treat its copy as secret.
            EXPECT_EQ(desktop.secret.last(), cell.secret) << cell.what;
            EXPECT_TRUE(CopyConfirmPopup::isLoaded()) << cell.what << " key " << k;
        }
    }
}

TEST_F(MainWindowAccessTest, ResultsAreSpokenWhereTheKeyboardGoes)
{
    activate(main);
    QWidget* generate = main->An(static_cast<int>(MainCommand::Generate));
    // 文章开始 pressed by the mouse leaves the keyboard where it was.
    main->Text1(2)->setFocus(Qt::MouseFocusReason);
    // A mouse press of 文章开始 at (3, 3) must not take focus away from the article box where the user
    // left it.
    QTest::mouseClick(generate, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(QApplication::focusWidget(), main->Text1(2));
    // From the keyboard, the keyboard goes on to the new title, which a
    // screen reader reads with the box.
    generate->setFocus(Qt::TabFocusReason);
    // From the keyboard, Return on the command moves focus on to the new title once queued events
    // have run.
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), main->Text1(1));
    QAccessibleInterface* title = accessible(main->Text1(1));
    EXPECT_EQ(title->text(QAccessible::Value), main->lastTitle());
    // The description is empty because this title has never been copied, so there is no posting
    // record to report.
    EXPECT_EQ(title->text(QAccessible::Description), QString()); // never posted

    // A copy lands on the title's mark, which says what the copy did, and
    // whether the title was posted before.
    const struct
    {
        // The name the mark announces when it takes focus after a copy.
        QString spoken;
        QString described; // the box's description afterwards
    } copies[] = {
        {QStringLiteral("已复制"), QStringLiteral("已发布过 1 次")},
        {QStringLiteral("已复制，已发布过 1 次"), QStringLiteral("已发布过 2 次")},
    };
    // First copy: the mark says only that it copied, and the box then reports one posting. Second
    // copy: the mark also reports the earlier posting, and the box then reports two.
    for (const auto& copy : copies) {
        main->Text1(1)->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        QCoreApplication::processEvents();
        // After a keyboard copy focus moves to postedMark(1), so a screen reader speaks its name
        // at once.
        Label* mark = main->postedMark(1);
        ASSERT_EQ(QApplication::focusWidget(), mark);
        EXPECT_EQ(accessible(mark)->text(QAccessible::Name), copy.spoken);
        // Checked with startsWith because the description goes on past the count, just as the
        // mark's tooltip goes on with the latest time.
        EXPECT_TRUE(title->text(QAccessible::Description).startsWith(copy.described))
            << title->text(QAccessible::Description).toStdString();
        // Back on the box, the mark says what its tooltip says.
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        // Back on the box, the mark's name changes from the message about the copy to the same
        // text as its tooltip.
        EXPECT_EQ(QApplication::focusWidget(), main->Text1(1));
        EXPECT_EQ(accessible(mark)->text(QAccessible::Name), mark->toolTip());
    }
    // The mark lies between the boxes: Tab goes on to the article.
    main->Text1(1)->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    // Once visible after a copy, the mark takes a place in the tab order between the two boxes.
    EXPECT_EQ(QApplication::focusWidget(), main->postedMark(1));
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), main->Text1(2));
}

TEST_F(MainWindowAccessTest, AWindowACommandOpensHasTheKeyboardUntilItsWayOut)
{
    const struct
    {
        MainCommand command;
        std::function<QWidget*()> window;
        QString first; // the control that has the keyboard in it
        // The key that takes the window's own way out.
        Qt::Key out;
    } cases[] = {
        {MainCommand::EditTitle, [&] { return main->titleEditor(); },
         QStringLiteral("第一独立标题·词组一·第1行"), Qt::Key_Escape},
        {MainCommand::EditArticle, [&] { return main->articleEditor(); }, QStringLiteral("第1句的第一种说法"),
         Qt::Key_Escape},
        {MainCommand::InfoAssistant, [&] { return main->infoAssistant(); }, QStringLiteral("第1格·用户名"),
         Qt::Key_Escape},
        {MainCommand::Links, [&] { return main->linkWindow(); }, QStringLiteral("帮助"), Qt::Key_Escape},
        {MainCommand::Clippings, [&] { return main->clippingsWindow(); }, QStringLiteral("第1行·收藏文章"),
         Qt::Key_Escape},
    };
    for (const auto& c : cases) {
        activate(main);
        // Each case starts from the main window with focus on the command, so Return opens the
        // window from the keyboard.
        QWidget* command = main->An(static_cast<int>(c.command));
        command->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        QWidget* window = c.window();
        // The new window must become active before its focus can be read; windows come up through
        // the window system, so this waits rather than checks once.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << c.first.toStdString();
        // The accessible name of the focus widget shows which control took the keyboard when the
        // window opened.
        EXPECT_EQ(accessible(QApplication::focusWidget())->text(QAccessible::Name), c.first);
        key(c.out);
        EXPECT_FALSE(window->isVisible()) << c.first.toStdString();
        // After the window closes, activation returns to main, and once queued events run focus
        // must be back on the command that opened it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), command) << c.first.toStdString();
    }
}

TEST_F(MainWindowAccessTest, TheTagListAndTheHelpAreReadAsText)
{
    // List1 has no visible caption of its own, so its accessible name is the only name a screen
    // reader has for it.
    EXPECT_EQ(accessible(main->List1)->text(QAccessible::Name), QStringLiteral("标签列表"));
    // Each help picture carries its words: the main window's and a list's.
    const std::pair<QWidget*, QString> helps[] = {
        {main->PicHlp, QStringLiteral("2. 点【文章开始】，随机重新生成标题和文章。")},
        {main->linkWindow()->PicHlp,
         QStringLiteral("2. 网址要填写完整，包括http:// 等协议头，可带任意参数。")},
    };
    for (const auto& [picture, line] : helps) {
        QAccessibleInterface* help = accessible(picture);
        // The description holds the help's words one line at a time; the check splits on newlines
        // and looks for one whole line, so other lines can change without breaking it.
        EXPECT_TRUE(help->text(QAccessible::Description).split(QLatin1Char('\n')).contains(line))
            << help->text(QAccessible::Description).toStdString();
        // The picture also needs a name, so a screen reader can announce it before reading the
        // description.
        EXPECT_FALSE(help->text(QAccessible::Name).isEmpty());
    }
}
