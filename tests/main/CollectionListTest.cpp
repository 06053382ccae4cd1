#include "accounts/AccountWindow.h"
#include "clippings/ClipEditor.h"
#include "clippings/ClippingsWindow.h"
#include "core/ui/RowList.h"
#include "links/LinkWindow.h"
#include "search/SearchWindow.h"
#include "support/FakeDesktop.h"
#include "support/TempDataDir.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The four collection windows share one scrolling list; each row of this table
// is one window, with the places and texts its layout must give.
namespace {

struct ListCase
{
    const char* name;
    std::function<KitWindow*(const QPoint&)> make;
    std::function<RowList&(KitWindow*)> list;
    std::function<QWidget*(KitWindow*)> panel; // null: the window edits in a window of its own
    int maximum;                               // of the scroll bar
    int largeChange;
    QPoint firstRowPanel; // row 1's edit panel at scroll value 0
    QPoint lastRowPanel;  // row 100's at the largest scroll value
    const char16_t* countLine;
    const char16_t* editTooltip7;
    std::function<void(KitWindow*)> save; // a click on the save of the open edit
};

// A click on a control: pressed and let go over it.
void clickOn(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(3, 3));
}

// Saves an edit panel by its save button.
std::function<void(KitWindow*)> saveButton(const char* name)
{
    return [name](KitWindow* w) { clickOn(w->findChild<QWidget*>(QString::fromLatin1(name))); };
}

// Saves the clipping editor, a window of its own.
void saveClipEditor(KitWindow*)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* editor = dynamic_cast<ClipEditor*>(top); editor && editor->isVisible())
            return clickOn(editor->ImSave);
    FAIL() << "no clipping editor open";
}

template <class W>
ListCase listCase(const char* name, bool hasPanel, int maximum, QPoint first, QPoint last,
                  const char16_t* count, const char16_t* tooltip)
{
    ListCase c;
    c.name = name;
    c.make = [](const QPoint& at) { return new W(at); };
    c.list = [](KitWindow* w) -> RowList& { return static_cast<W*>(w)->list(); };
    if constexpr (requires(W * w) { w->PicEdit; })
        c.panel = [hasPanel](KitWindow* w) -> QWidget* {
            return hasPanel ? static_cast<W*>(w)->PicEdit : nullptr;
        };
    else
        c.panel = [](KitWindow*) -> QWidget* { return nullptr; };
    c.maximum = maximum;
    c.largeChange = 177;
    c.firstRowPanel = first;
    c.lastRowPanel = last;
    c.countLine = count;
    c.editTooltip7 = tooltip;
    return c;
}

ListCase withSave(ListCase c, std::function<void(KitWindow*)> save)
{
    c.save = std::move(save);
    return c;
}

const ListCase Cases[] = {
    withSave(listCase<LinkWindow>("links", true, 1011, {25, 19}, {25, 394}, u"已搜藏30个网址，剩余70个",
                                  u"编辑第<7>个链接"),
             saveButton("ImSave")),
    withSave(listCase<SearchWindow>("search", true, 1011, {23, 20}, {23, 395}, u"已搜藏8搜索词，剩余92个",
                                    u"编辑第<7>搜索词"),
             saveButton("ImSave")),
    withSave(listCase<AccountWindow>("accounts", true, 1025, {7, 33}, {7, 394},
                                     u"已搜藏3组用户信息，剩余97个", u"编辑第<7>信息"),
             saveButton("ImSave3")),
    withSave(listCase<ClippingsWindow>("clippings", false, 1009, {}, {}, u"已搜藏1个文章，剩余99个",
                                       u"编辑第<7>个链接"),
             saveClipEditor),
};

// A turn of the mouse wheel over a control, as the window system sends it
// (the control's parents get it while none takes it): `notches` of 120
// eighths of a degree, down when negative.
void turnWheel(QWidget* control, int notches)
{
    const QPointF at = control->rect().center();
    QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // As the window hands it on: sendEvent would take it for the program's own.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(control, &wheel);
}

class CollectionListTest : public ::testing::TestWithParam<ListCase>
{
protected:
    void SetUp() override
    {
        window.reset(GetParam().make(QPoint(299, 240)));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        // Windows a list opened (the clipping editor) go as well.
        while (!QApplication::topLevelWidgets().isEmpty())
            delete QApplication::topLevelWidgets().constFirst();
    }
    RowList& list() { return GetParam().list(window.get()); }
    void pressEdit(int row) { QTest::mousePress(list().An1(row), Qt::LeftButton, {}, QPoint(3, 3)); }
    // The open panel is never see-through, also where it reaches past the window's picture.
    void expectSolid(const QWidget* panel)
    {
        EXPECT_TRUE((QRegion(panel->geometry()) - window->mask()).isEmpty());
    }

    TempDataDir dir;
    FakeDesktop desktop;
    std::unique_ptr<KitWindow> window;
};

} // namespace

TEST_P(CollectionListTest, ScrollBarSpansTheCanvasBelowTheViewport)
{
    QScrollBar* bar = list().VScroll1;
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->maximum(), GetParam().maximum);
    EXPECT_EQ(bar->pageStep(), GetParam().largeChange);
    bar->setValue(bar->maximum());
    EXPECT_EQ(list().PicB->y(), -GetParam().maximum);
    // At the end the count line shows inside the viewport.
    const QRect count = list().LTs->geometry().translated(list().PicB->pos());
    EXPECT_TRUE(QRect(QPoint(), list().Pic0->size()).contains(count));
}

TEST_P(CollectionListTest, CountLineTellsUsedAndLeft)
{
    EXPECT_EQ(list().LTs->text(), QString::fromUtf16(GetParam().countLine));
}

TEST_P(CollectionListTest, EditButtonHoverLightsItAndTellsTheRow)
{
    QTest::mouseMove(list().An1(7), QPoint(2, 2));
    EXPECT_FALSE(list().An1B(7)->isHidden());
    EXPECT_EQ(list().An1(7)->toolTip(), QString::fromUtf16(GetParam().editTooltip7));
    // A move over the window's background clears it again.
    QTest::mouseMove(window.get(), QPoint(60, 8));
    EXPECT_TRUE(list().An1B(7)->isHidden());
}

TEST_P(CollectionListTest, AnEditButtonIsReadOutByTheRowItEdits)
{
    // Its tooltip stays as it is (see above); a screen reader names the row.
    for (const int row : {1, 7, 100}) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(list().An1(row));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("编辑第%1行").arg(row));
    }
}

TEST_P(CollectionListTest, EditPanelLiesOverTheRowAsScrolled)
{
    QWidget* panel = GetParam().panel(window.get());
    if (!panel)
        GTEST_SKIP() << "edits in a window of its own";
    pressEdit(1);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), GetParam().firstRowPanel);
    expectSolid(panel);
}

TEST_P(CollectionListTest, EditPanelOfTheLastRowAtTheEndOfTheList)
{
    QWidget* panel = GetParam().panel(window.get());
    if (!panel)
        GTEST_SKIP() << "edits in a window of its own";
    list().VScroll1->setValue(list().VScroll1->maximum());
    pressEdit(100);
    EXPECT_EQ(panel->pos(), GetParam().lastRowPanel);
    expectSolid(panel);
}

TEST_P(CollectionListTest, WhileEditingRowsAndScrollBarRestAndTheRowBlinks)
{
    pressEdit(5);
    // The rows and the scroll bar rest (a list editing in another window rests whole).
    EXPECT_FALSE(list().An1(6)->isEnabled());
    EXPECT_FALSE(list().VScroll1->isEnabled());
    EXPECT_EQ(list().EditRow, 5);
    EXPECT_TRUE(list().Editing);
    // The lamp goes out on the first tick and the row's edit button with it,
    // then both come back on the next.
    list().lamp().timer()->tick();
    EXPECT_TRUE(list().lamp().picture()->isHidden());
    EXPECT_TRUE(list().An1B(5)->isHidden());
    list().lamp().timer()->tick();
    EXPECT_FALSE(list().lamp().picture()->isHidden());
    EXPECT_FALSE(list().An1B(5)->isHidden());
    EXPECT_TRUE(list().An1B(6)->isHidden());
}

TEST_P(CollectionListTest, LampBlinksOnItsOwnWhenNothingIsEdited)
{
    list().lamp().timer()->tick();
    EXPECT_TRUE(list().lamp().picture()->isHidden());
    list().lamp().timer()->tick();
    EXPECT_FALSE(list().lamp().picture()->isHidden());
}

TEST_P(CollectionListTest, TheWheelOverTheRowsAndTheBarScrollsThreeRowsANotch)
{
    // Three lines a notch unless the desktop says otherwise, a row each.
    const int notch = QApplication::wheelScrollLines() * RowList::RowPitch;
    QScrollBar* bar = list().VScroll1;
    // Over a row's edit button, over its value (a label or a box), over the
    // canvas between the rows, over the bar.
    QWidget* value = list().PicB->childAt(60, list().rowTop(2) + 6);
    ASSERT_NE(value, nullptr);
    for (QWidget* over : {static_cast<QWidget*>(list().An1(2)), value, static_cast<QWidget*>(list().PicB),
                          static_cast<QWidget*>(bar)}) {
        SCOPED_TRACE(over->objectName().toStdString());
        bar->setValue(0);
        turnWheel(over, -2);
        EXPECT_EQ(bar->value(), 2 * notch);
        turnWheel(over, 1);
        EXPECT_EQ(bar->value(), notch);
        EXPECT_EQ(list().PicB->y(), -notch);
        turnWheel(over, 3); // no further than the top
        EXPECT_EQ(bar->value(), 0);
    }
    // The whole list: a turn past the end stops there.
    turnWheel(list().PicB, -100);
    EXPECT_EQ(bar->value(), bar->maximum());
    // While a row is edited the list keeps still.
    pressEdit(98);
    turnWheel(list().Pic0, 2);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_P(CollectionListTest, SavingARowKeepsTheListWhereItWasWithTheRowInView)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QScrollBar* bar = list().VScroll1;
    struct Case
    {
        int scroll; // before the edit
        int row;
    };
    const Case cases[] = {
        {bar->maximum(), 100}, // the last row, at the end of the list
        {400, 30},             // a row in the middle of the viewport
        {500, 36},             // a row the viewport shows only in part (its top is 1 + 35 * 14 = 491)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        bar->setValue(c.scroll);
        pressEdit(c.row);
        GetParam().save(window.get());
        ASSERT_FALSE(list().Editing);
        const QRect row = list().An1(c.row)->geometry().translated(list().PicB->pos());
        EXPECT_TRUE(QRect(QPoint(), list().Pic0->size()).contains(row)) << bar->value();
        EXPECT_LE(std::abs(bar->value() - c.scroll), RowList::RowPitch) << bar->value();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, CollectionListTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<ListCase>& info) {
                             return std::string(info.param.name);
                         });
