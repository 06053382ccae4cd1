#include "core/ui/FocusMark.h"
#include "core/ui/HotButton.h"
#include "core/ui/KeyboardHandover.h"
#include "core/ui/KitWindow.h"
#include "core/ui/MouseControls.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window as the kit's windows are: a box, two commands, a memo box, and a
// way out that counts how often it was taken.
class SampleWindow : public KitWindow
{
public:
    SampleWindow() : KitWindow(QStringLiteral("sample"), {.moveToCornerFirst = false, .colorKey = false})
    {
        setWindowTitle(QStringLiteral("样本"));
        QPixmap face(200, 100);
        face.fill(QColor(0x30, 0x60, 0x90));
        setPicture(face);
        box = new TextBox(this);
        box->setObjectName(QStringLiteral("box"));
        box->setGeometry(10, 40, 80, 14);
        createButtons(2, {QString(), QStringLiteral("保存并退出"), QStringLiteral("帮助")});
        setCommandCaptions({QStringLiteral("存储")});
        placeCommand(1, 10, 10, 30, 20);
        placeCommand(2, 50, 10, 30, 20);
        memo = new MemoBox(this);
        memo->setObjectName(QStringLiteral("memo"));
        memo->setGeometry(100, 40, 80, 50);
        memo->setReadOnly(true);
        resize(200, 100);
    }
    void commandPressed(int index) override { pressed.append(index); }
    void closeRequested() override { ++wayOut; }

    TextBox* box;
    MemoBox* memo;
    QList<int> pressed;
    int wayOut = 0;
};

void showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

QAccessibleInterface* accessible(QObject* object)
{
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(found, nullptr);
    return found;
}

void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}

FocusMark* markOf(QWidget& window)
{
    // The mark lives in the container of what it marks.
    return window.findChild<FocusMark*>(QStringLiteral("FocusMark"));
}

} // namespace

TEST(KeyboardAccess, AHotButtonIsAPushButtonNamedByItsCaptionOrElseItsTooltip)
{
    SampleWindow w;
    const struct
    {
        int command;
        QString name;
        QString description;
    } cases[] = {
        {1, QStringLiteral("存储"), QStringLiteral("保存并退出")}, // a caption given
        {2, QStringLiteral("帮助"), QStringLiteral("帮助")},       // none: the tooltip names it
    };
    for (const auto& c : cases) {
        QAccessibleInterface* button = accessible(w.An(c.command));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::Button) << c.command;
        EXPECT_EQ(button->text(QAccessible::Name), c.name);
        EXPECT_EQ(button->text(QAccessible::Description), c.description);
        ASSERT_NE(button->actionInterface(), nullptr);
        EXPECT_TRUE(
            button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // The window is a window, named by its title.
    QAccessibleInterface* window = accessible(&w);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("样本"));
}

TEST(KeyboardAccess, PressActionEnterAndSpaceRunWhatAClickRuns)
{
    // Both kinds of button: those run by the press and those run by the click.
    for (const HotButton::Trigger trigger : {HotButton::Trigger::Press, HotButton::Trigger::Click}) {
        QWidget container;
        HotButton button(&container, QStringLiteral("hot"), QStringLiteral("lit"), trigger);
        button.setCaption(QStringLiteral("存储并退出"));
        int runs = 0;
        button.onRun = [&runs] { ++runs; };
        button.place(QRect(0, 0, 20, 10), [] { return QPixmap(); });
        container.show();

        accessible(button.hot())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(runs, 1);
        for (const int k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(button.hot(), static_cast<Qt::Key>(k));
        EXPECT_EQ(runs, 4);
        // Other keys, and keys with a modifier, run nothing.
        QTest::keyClick(button.hot(), Qt::Key_A);
        QTest::keyClick(button.hot(), Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(runs, 4);
        // A disabled or hidden button cannot be pressed by a screen reader either.
        container.setEnabled(false);
        accessible(button.hot())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        container.setEnabled(true);
        button.hot()->hide();
        accessible(button.hot())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(runs, 4);
    }
}

TEST(KeyboardAccess, TabMovesThroughBoxesAndCommandsWithAMarkOnlyTheKeyboardShows)
{
    SampleWindow w;
    showActive(w);
    w.box->setFocus(Qt::MouseFocusReason);
    // A click never takes the focus to a command, and shows no mark.
    QTest::mouseClick(w.An(1), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(QApplication::focusWidget(), w.box);
    EXPECT_TRUE(markOf(w) == nullptr || markOf(w)->isHidden());
    EXPECT_EQ(w.pressed, QList<int>{1});
    w.pressed.clear();

    // Forward through the two commands to the memo box, and back again.
    const QList<QWidget*> forward = {w.An(1), w.An(2), w.memo, w.box};
    for (QWidget* expected : forward) {
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
        FocusMark* mark = markOf(w);
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->isVisible());
        EXPECT_EQ(mark->parentWidget(), expected->parentWidget());
        EXPECT_EQ(mark->geometry(), expected->geometry().adjusted(-1, -1, 1, 1));
        // A command with the focus is lit as under the mouse, and only that one.
        EXPECT_EQ(w.AnB(1)->isVisible(), expected == w.An(1));
        EXPECT_EQ(w.AnB(2)->isVisible(), expected == w.An(2));
    }
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.memo);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.An(2));
    EXPECT_TRUE(w.pressed.isEmpty());
    key(Qt::Key_Return);
    EXPECT_EQ(w.pressed, QList<int>{2});

    // The mouse takes over: a click into a box puts the mark away.
    QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(QApplication::focusWidget(), w.box);
    EXPECT_FALSE(markOf(w)->isVisible());
}

TEST(KeyboardAccess, EscapeTakesTheWindowsWayOutFromWhereverTheFocusIs)
{
    SampleWindow w;
    showActive(w);
    const QList<QWidget*> places = {w.box, w.memo, w.An(1)};
    for (QWidget* place : places) {
        place->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), place);
        const int before = w.wayOut;
        key(Qt::Key_Escape);
        EXPECT_EQ(w.wayOut, before + 1) << place->objectName().toStdString();
    }
    EXPECT_TRUE(w.pressed.isEmpty());
}

TEST(KeyboardAccess, AWindowACommandOpensTakesTheKeyboardAndGivesItBackWhenItHides)
{
    KeyboardHandover::watchInput();
    // The keyboard or the mouse ran the command; the focus shows as theirs.
    for (const bool byKeyboard : {true, false}) {
        SCOPED_TRACE(byKeyboard ? "keyboard" : "mouse");
        SampleWindow opener;
        SampleWindow opened;
        showActive(opener);
        QWidget* command = opener.An(2);
        if (byKeyboard) {
            command->setFocus(Qt::TabFocusReason);
            QTest::keyClick(command, Qt::Key_Return);
        } else {
            QTest::mouseClick(command, Qt::LeftButton, {}, QPoint(3, 3));
        }
        KeyboardHandover::enter(&opened);
        KeyboardHandover::returnOnHide(&opened, command);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&opened));
        // The first box, not the commands before it in the Tab order.
        EXPECT_EQ(QApplication::focusWidget(), opened.box);
        EXPECT_EQ(markOf(opened) != nullptr && markOf(opened)->isVisible(), byKeyboard);

        // Its way out: the opener is active again, its command focused.
        opened.hide();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), command);
        EXPECT_EQ(opener.AnB(2)->isVisible(), byKeyboard);
        EXPECT_EQ(markOf(opener) != nullptr && markOf(opener)->isVisible(), byKeyboard);
    }
}

TEST(KeyboardAccess, TheKeyboardStaysWhereItIsWhenAWindowHidesWithoutIt)
{
    SampleWindow opener;
    SampleWindow opened;
    SampleWindow other;
    showActive(opener);
    const struct
    {
        const char* what;
        std::function<void()> meanwhile; // between the opening and the hiding
        QWidget* active;                 // the window active after the hiding
    } cases[] = {
        // The user went back to the opener: a hide changes nothing.
        {"opener active",
         [&] {
             showActive(opener);
             opener.box->setFocus();
         },
         &opener},
        // Another window took the keyboard.
        {"another window", [&] { KeyboardHandover::enter(&other); }, &other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyboardHandover::enter(&opened);
        KeyboardHandover::returnOnHide(&opened, opener.An(1));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&opened));
        c.meanwhile();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.active));
        QWidget* focus = QApplication::focusWidget();
        opened.hide();
        QTest::qWait(50);
        EXPECT_EQ(QApplication::activeWindow(), c.active);
        EXPECT_EQ(QApplication::focusWidget(), focus);
        other.hide();
    }
}
