#include "accounts/AccountWindow.h"
#include "article/ArticleEditor.h"
#include "assist/InfoAssistant.h"
#include "clippings/ClippingsWindow.h"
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
#include <gtest/gtest.h>

// The program as screen readers and keyboard users meet it.
namespace {

class MainWindowAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MainWindow::StartOptions options;
        options.dataDir = dir.path();
        options.isOnlyCopy = [] { return true; };
        options.endProgram = [this] { ++ended; };
        main = new MainWindow(options);
        main->TimKs->setEnabled(false);
        for (int i = 0; i < 11; ++i)
            main->startupTick();
    }

    void TearDown() override
    {
        while (!QApplication::topLevelWidgets().isEmpty())
            delete QApplication::topLevelWidgets().constFirst();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QAccessibleInterface* accessible(QObject* object)
    {
        QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
        EXPECT_NE(found, nullptr);
        return found;
    }

    static void press(QWidget* control)
    {
        accessible(control)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    static void activate(QWidget* window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    static void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }

    TempDataDir dir;
    FakeDesktop desktop;
    MainWindow* main = nullptr;
    int ended = 0;
};

} // namespace

TEST_F(MainWindowAccessTest, CommandsArePushButtonsNamedAsThePictureShowsThem)
{
    const QStringList names = {
        QStringLiteral("打开标签"),   QStringLiteral("标题造句"),     QStringLiteral("文章造句"),
        QStringLiteral("文章开始"),   QStringLiteral("打开辅助"),     QStringLiteral("?"),
        QStringLiteral("关闭"),       QStringLiteral("打开网址搜藏"), QStringLiteral("打开信息搜藏"),
        QStringLiteral("检索关键词"), QStringLiteral("打开文章搜藏"), QStringLiteral("点击下载软件最新版本")};
    for (int i = 1; i <= 12; ++i) {
        QAccessibleInterface* button = accessible(main->An(i));
        EXPECT_EQ(button->role(), QAccessible::Button) << i;
        EXPECT_EQ(button->text(QAccessible::Name), names.at(i - 1)) << i;
    }
    // The boxes: named, and read only.
    const std::pair<int, const char16_t*> boxes[] = {{1, u"标题"}, {2, u"文章"}};
    for (const auto& [i, name] : boxes) {
        QAccessibleInterface* box = accessible(main->Text1(i));
        EXPECT_EQ(box->text(QAccessible::Name), QString::fromUtf16(name));
        EXPECT_TRUE(box->state().readOnly) << i;
    }
}

TEST_F(MainWindowAccessTest, PressActionsDoWhatAClickDoes)
{
    // 标题造句: the title editor opens and the main window waits.
    press(main->An(static_cast<int>(MainCommand::EditTitle)));
    EXPECT_TRUE(main->titleEditor()->isVisible());
    EXPECT_FALSE(main->isEnabled());
    press(main->titleEditor()->An(2)); // 如满意按此钮存储并退出
    EXPECT_FALSE(main->titleEditor()->isVisible());
    EXPECT_TRUE(main->isEnabled());
    // 文章开始: a new article (the sample tag's 40 sentences never give the same twice in a row).
    const QString before = main->lastArticle();
    press(main->An(static_cast<int>(MainCommand::Generate)));
    EXPECT_NE(main->lastArticle(), before);
    EXPECT_EQ(main->resultText(2), main->lastArticle());
    // A collection button shows its window.
    press(main->An(static_cast<int>(MainCommand::Links)));
    EXPECT_TRUE(main->linkWindow()->isVisible());
}

TEST_F(MainWindowAccessTest, TabGoesFromTheBoxesThroughTheCommandsAndEnterRunsOne)
{
    activate(main);
    main->Text1(1)->setFocus(Qt::MouseFocusReason);
    QStringList order;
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
    QWidget* generate = main->An(static_cast<int>(MainCommand::Generate));
    ASSERT_EQ(QApplication::focusWidget(), generate);
    EXPECT_TRUE(main->AnB(static_cast<int>(MainCommand::Generate))->isVisible());
    auto* mark = main->findChild<FocusMark*>(QStringLiteral("FocusMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->geometry(), generate->geometry().adjusted(-1, -1, 1, 1));
    const QString before = main->lastArticle();
    key(Qt::Key_Space);
    EXPECT_NE(main->lastArticle(), before);
}

TEST_F(MainWindowAccessTest, EnterOrSpaceInTheTitleOrArticleBoxCopiesItAsAClickDoes)
{
    activate(main);
    main->An(static_cast<int>(MainCommand::Clippings))->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab); // round to the title box
    ASSERT_EQ(QApplication::focusWidget(), main->Text1(1));
    key(Qt::Key_Return);
    ASSERT_FALSE(desktop.clipboard.isEmpty());
    EXPECT_EQ(desktop.clipboard.last(), main->lastTitle());
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), main->Text1(2));
    key(Qt::Key_Space);
    EXPECT_EQ(desktop.clipboard.last(), main->lastArticle());
    // The box is back to its resting colour, as after a click.
    EXPECT_EQ(main->Text1(2)->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(MainWindowAccessTest, EscapeTakesEachWindowsOwnWayOutAndLeavesTheMainWindowAlone)
{
    activate(main);
    main->Text1(2)->setFocus();
    key(Qt::Key_Escape);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(main->isVisible());

    // An editor saves and leaves: a changed tag name reaches the main window.
    main->run(MainCommand::EditTitle);
    TitleEditor* editor = main->titleEditor();
    activate(editor);
    editor->LBT(0)->setText(QStringLiteral("键盘改的名字"));
    editor->LBT(0)->setFocus();
    key(Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(main->List1->item(0)->text(), QStringLiteral("键盘改的名字"));

    // A helper hides.
    main->run(MainCommand::InfoAssistant);
    activate(main->infoAssistant());
    main->infoAssistant()->An(1)->setFocus();
    key(Qt::Key_Escape);
    EXPECT_FALSE(main->infoAssistant()->isVisible());
    main->run(MainCommand::Clippings);
    activate(main->clippingsWindow());
    main->clippingsWindow()->An(1)->setFocus();
    key(Qt::Key_Escape);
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
    for (const auto& [window, name] : windows) {
        QAccessibleInterface* w = accessible(window);
        EXPECT_EQ(w->role(), QAccessible::Window);
        EXPECT_EQ(w->text(QAccessible::Name), QString::fromUtf16(name));
        // Every box and every button of the window (its rows made) has a name.
        window->show();
        for (QWidget* control : window->findChildren<QWidget*>()) {
            QAccessibleInterface* c = accessible(control);
            const bool named = c->role() == QAccessible::EditableText || c->role() == QAccessible::Button;
            if (named && control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(window)) {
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
    EXPECT_EQ(accessible(main->articleEditor()->Lwz(52))->text(QAccessible::Name),
              QStringLiteral("第12句的第二种说法"));
    EXPECT_EQ(
        accessible(main->accountWindow()->box(AccountWindow::Column::Password, 3))->text(QAccessible::Name),
        QStringLiteral("第3行·密码"));
}

TEST_F(MainWindowAccessTest, ATagIsPickedFromTheListWithTheKeyboard)
{
    activate(main);
    QWidget* pickTag = main->An(static_cast<int>(MainCommand::PickTag));
    pickTag->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    for (int i = 0; i < 10; ++i)
        main->slideTagList();
    ASSERT_TRUE(main->List1->isVisible());
    // The list has the keyboard as it comes in.
    ASSERT_EQ(QApplication::focusWidget(), main->List1);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(main->tag(), 3);
    EXPECT_TRUE(main->List1->isHidden());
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
    ASSERT_EQ(list.VScroll1->value(), 0);
    // Down the rows' edit buttons past the foot of the viewport, then back to the top.
    list.An1(39)->setFocus(Qt::TabFocusReason);
    for (int row = 40; row <= 41; ++row) {
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), list.An1(row));
        const QRect seen(0, list.VScroll1->value(), list.Pic0->width(), list.Pic0->height());
        EXPECT_TRUE(seen.contains(list.An1(row)->geometry())) << row;
    }
    list.An1(2)->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), list.An1(1));
    EXPECT_LE(list.VScroll1->value(), list.An1(1)->y());
}

TEST_F(MainWindowAccessTest, AnEditPanelIsReadAsItIsDrawn)
{
    main->run(MainCommand::Accounts);
    AccountWindow* accounts = main->accountWindow();
    activate(accounts);
    press(accounts->list().An1(1));
    ASSERT_TRUE(accounts->PicEdit->isVisible());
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
