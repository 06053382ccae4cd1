/*
 * Drives AccountWindow with mouse and key events, using a temporary data directory and a fake
 * desktop that records clipboard copies, their secret flag and opened pages. It checks the row
 * list against the default file and the hover outlines and copy popups of the value boxes. It also
 * checks the edit panel that loads, generates and saves one record, and the command buttons with
 * their highlight images. Other cases cover how refused saves and unreadable records are told in
 * the window. Each test starts from a shown, exposed window, and the fixture's destructor ends any
 * copy popup and runs deferred deletes.
 */
#include "accounts/AccountWindow.h"

#include "accounts/AccountStore.h"
#include "core/Settings.h"
#include "core/SlotFile.h"
#include "core/ui/CopyConfirmPopup.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"
#include "support/ToldMessage.h"
#include "support/WindowDriver.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Column = AccountWindow::Column;

// The three value columns of a row: the hover outline, where the copy popup
// shows right of the window's left edge, and whether the copy is a secret.
struct ColumnCase
{
    Column column;
    QColor hover;
    // The popup's x offset from the window's left edge; its y follows the clicked row and the
    // scroll.
    int popupLeft;
    bool secret;
};

const ColumnCase Columns[] = {
    {Column::User, QColor(0xFF, 0x00, 0x00), 20, false},
    {Column::Password, QColor(0x00, 0x64, 0xFA), 70, true},
    {Column::Mail, QColor(0x00, 0xFF, 0x00), 120, false},
};

// A user name: one upper-case letter (never A), two lower-case letters (never
// m), four or five digits; a password: lower-case letter and digit alternating
// four times, maybe one more letter.
const QString UserForm =
    QStringLiteral("[QWERTYUIOPSDFGHJKLZXCVBNM][qwrtyueiopasdfghjklzxcvbn]{2}[0-9]{4,5}");
// Anchored at both ends, so any extra character fails the match.
const QRegularExpression User(QStringLiteral("^%1$").arg(UserForm));
const QRegularExpression
    Password(QStringLiteral("^([qwrtyueiopasdfghjklzxcvbn][0-9]){4}[qwrtyueiopasdfghjklzxcvbn]?$"));

class AccountWindowTest : public ::testing::Test
{
protected:
    AccountWindowTest()
    {
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    ~AccountWindowTest() override
    {
        // The popup is reached through a static instance, outside the window, so it is expired
        // here before the next test starts.
        if (CopyConfirmPopup::isLoaded())
            CopyConfirmPopup::instance().expire();
        // Runs queued deleteLater requests, since no event loop runs between tests.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString path() const { return dir.file(AccountStore::fileName()); }
    RowList& list() { return w.list(); }
    QLabel* message() { return WindowDriver::message(w); }
    // Presses 3 pixels into the control, which lies inside even the smallest buttons.
    void press(QWidget* control) { QTest::mousePress(control, Qt::LeftButton, {}, QPoint(3, 3)); }
    // An1(row) opens the edit panel on that row's record.
    void edit(int row) { press(list().An1(row)); }
    void panelButton(AccountWindow::PanelButton button)
    {
        // The enum value serves as the ImSave index.
        QTest::mouseClick(w.ImSave(static_cast<int>(button)), Qt::LeftButton, {}, QPoint(3, 3));
    }
    // The colour of one pixel of the canvas as painted now.
    QColor canvasPixel(const QPoint& at)
    {
        // Grabbing repaints the 1x1 region, so the colour reflects the hover state at this moment.
        return list().PicB->grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
    }
    // The text of slot s of record r as the file holds it.
    QString slot(int r, int s)
    {
        // Rereads the whole file on each call, so it shows what the last save wrote.
        return Slot::trim(gbkAt(readBytes(path()), AccountStore::place(r, s).pos, 48));
    }

    TempDataDir dir;
    FakeDesktop desktop;
    // Declared after dir and desktop, so the window is built once both exist.
    AccountWindow w{QPoint(299, 240)};
};

} // namespace

TEST_F(AccountWindowTest, RowsShowTheRecordsInTheirPlacesAndColours)
{
    struct Place
    {
        const char* name;
        QRect rect;
    };
    const Place places[] = {
        {"Pic0", {6, 32, 231, 393}},     {"PicB", {0, 0, 300, 1418}},     {"VScroll1", {241, 229, 8, 151}},
        {"Deng", {243, 13, 7, 35}},      {"PicHlp", {0, 0, 231, 123}},    {"PicEdit", {1, 1, 212, 139}},
        {"LTs", {23, 1403, 185, 13}},    {"An1", {173, 0, 16, 14}},       {"An4", {193, 19, 24, 11}},
        {"LB7", {3, 85, 29, 13}},        {"T17", {34, 85, 45, 13}},       {"T27", {80, 85, 45, 13}},
        {"T37", {126, 85, 86, 13}},      {"An17", {213, 85, 17, 13}},     {"T1100", {34, 1387, 45, 13}},
        {"Text10", {102, 29, 30, 13}},   {"Text11", {50, 51, 90, 13}},    {"Text12", {50, 70, 90, 13}},
        {"Text13", {50, 89, 136, 13}},   {"ImSave1", {147, 50, 50, 14}},  {"ImSaveB1", {146, 49, 50, 14}},
        {"ImSave2", {147, 69, 50, 14}},  {"ImSaveB2", {146, 68, 50, 14}}, {"ImSave3", {65, 107, 88, 18}},
        {"ImSaveB3", {65, 107, 88, 18}},
    };
    for (const Place& p : places) {
        QWidget* c = WindowDriver::control(w, QString::fromLatin1(p.name));
        ASSERT_NE(c, nullptr) << p.name;
        EXPECT_EQ(c->geometry(), p.rect) << p.name;
    }
    EXPECT_EQ(w.geometry(), QRect(729, 190, 259, 569));

    // A first run shows records 2, 6 and 7; every other value box is hidden.
    EXPECT_EQ(w.LB(6)->text(), QStringLiteral("论坛"));
    EXPECT_EQ(w.T1(6)->text(), QStringLiteral("Lx2046"));
    EXPECT_EQ(w.T3(7)->text(), QStringLiteral("Jb369@163.com"));
    const QColor textColours[] = {QColor(0xC0, 0x40, 0x00), QColor(0x40, 0x40, 0x40),
                                  QColor(0x80, 0x00, 0x80)};
    for (int row = 1; row <= 100; ++row) {
        const bool filled = row == 2 || row == 6 || row == 7;
        EXPECT_EQ(w.LB(row)->text(), w.store().records()[row].label) << row;
        for (const ColumnCase& c : Columns) {
            TextBox* box = w.box(c.column, row);
            EXPECT_EQ(box->isVisible(), filled) << row;
            EXPECT_TRUE(box->isReadOnly());
            // Column values start at 1 for User, hence the -1 into the colour table.
            EXPECT_EQ(box->palette().color(QPalette::Text), textColours[static_cast<int>(c.column) - 1]);
            EXPECT_TRUE(box->alignment().testFlag(Qt::AlignHCenter));
        }
    }
    EXPECT_EQ(w.LB(6)->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    // The label box takes at most two characters.
    EXPECT_EQ(w.Text1(0)->limit(), 2);
    EXPECT_TRUE(message()->isHidden());
}

TEST_F(AccountWindowTest, HoverOutlinesTheBoxInItsColourUntilTheMouseMovesOn)
{
    // Every value box is framed in black at rest, the hidden ones too.
    const QRect hiddenBox = w.T2(1)->geometry();
    // Row 1 has no values, so T2(1) is hidden, yet its frame is still painted one pixel to its
    // left, six pixels down.
    EXPECT_EQ(canvasPixel(QPoint(hiddenBox.left() - 1, hiddenBox.top() + 6)), QColor(Qt::black));

    for (const ColumnCase& c : Columns) {
        TextBox* box = w.box(c.column, 6);
        const QPoint frameLeft(box->x() - 1, box->y() + 6);
        QTest::mouseMove(box, QPoint(5, 5));
        EXPECT_EQ(canvasPixel(frameLeft), c.hover) << static_cast<int>(c.column);
        const QList<QPair<QRect, QColor>> onlyThisBox = {{box->geometry(), c.hover}};
        EXPECT_EQ(list().PicB->outlines().marks(), onlyThisBox);
        // Onto the canvas between the rows' cells: black again.
        QTest::mouseMove(list().PicB, QPoint(1, 300));
        EXPECT_EQ(canvasPixel(frameLeft), QColor(Qt::black)) << static_cast<int>(c.column);
    }

    // A command under the mouse clears the marks too.
    QTest::mouseMove(w.T1(2), QPoint(5, 5));
    // Over a command button, its highlight AnB(3) shows and the outline marks go.
    QTest::mouseMove(w.An(3), QPoint(3, 3));
    EXPECT_TRUE(list().PicB->outlines().marks().isEmpty());
    EXPECT_FALSE(w.AnB(3)->isHidden());
}

TEST_F(AccountWindowTest, ClickOnAValueCopiesItWithThePopupOneRowAboveIt)
{
    // At scroll 40 the popup moves 40 pixels up with its row.
    for (const int scroll : {0, 40}) {
        list().VScroll1->setValue(scroll);
        for (const ColumnCase& c : Columns) {
            TextBox* box = w.box(c.column, 6);
            // The press alone does nothing, nor a release away from the box.
            press(box);
            // Releasing at y = -20, above the box, gives no copy.
            QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(3, -20));
            EXPECT_TRUE(desktop.clipboard.isEmpty());
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, 3));
            ASSERT_FALSE(desktop.clipboard.isEmpty());
            EXPECT_EQ(desktop.clipboard.takeLast(), box->text());
            // Only the password column is copied as a secret.
            EXPECT_EQ(desktop.secret.takeLast(), c.secret);
            // It copies and nothing else: the value unselected, shown from its start.
            EXPECT_FALSE(box->hasSelectedText());
            EXPECT_EQ(box->cursorPosition(), 0);
            EXPECT_FALSE(box->inputMethodQuery(Qt::ImEnabled).toBool());
            ASSERT_TRUE(CopyConfirmPopup::isLoaded());
            // Row 6 lies at 71 on the canvas.
            EXPECT_EQ(CopyConfirmPopup::instance().pos(), w.pos() + QPoint(c.popupLeft, 18 + 71 - scroll))
                << scroll;
            EXPECT_TRUE(CopyConfirmPopup::instance().isVisible());
            // Ends the popup before the next column is clicked.
            CopyConfirmPopup::instance().expire();
        }
    }
}

TEST_F(AccountWindowTest, AnEmptyValueIsHiddenSoAPressThereFallsOnTheCanvas)
{
    // T1(3)'s centre is in canvas coordinates; adding the offsets of PicB and Pic0 turns it into
    // window coordinates for childAt.
    const QPoint at = w.T1(3)->geometry().center() + list().PicB->pos() + list().Pic0->pos();
    QWidget* under = w.childAt(at);
    EXPECT_EQ(under, list().PicB);
    press(under);
    EXPECT_TRUE(desktop.clipboard.isEmpty());
    // Not even a popup was created.
    EXPECT_FALSE(CopyConfirmPopup::isLoaded());
}

TEST_F(AccountWindowTest, EditPanelLoadsGeneratesAndSavesTheRecord)
{
    QTest::mouseClick(w.An(1), Qt::LeftButton); // help, shown when the panel opens
    // Ten ticks of the help's timer bring it up, so opening the panel has something to hide.
    for (int i = 0; i < 10; ++i)
        w.help().timer()->tick();
    const QByteArray before = readBytes(path());

    edit(6);
    EXPECT_TRUE(w.PicHlp->isHidden());
    EXPECT_TRUE(w.PicEdit->isVisible());
    EXPECT_EQ(w.focusWidget(), w.Text1(0));
    const QStringList loaded = {QStringLiteral("论坛"), QStringLiteral("Lx2046"), QStringLiteral("k3p9d2w7"),
                                QStringLiteral("Zq518@126.com")};
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(w.Text1(i)->text(), loaded[i]) << i;

    // Two characters at most: more is refused whole, never cut, and the window says so.
    WindowDriver::type(w.Text1(0), QStringLiteral("邮箱账号"));
    EXPECT_EQ(w.Text1(0)->text(), QString());
    ASSERT_FALSE(message()->isHidden());
    EXPECT_TRUE(message()->text().contains(QStringLiteral("这次的4个字没有加入")))
        << message()->text().toStdString();
    WindowDriver::type(w.Text1(0), QStringLiteral("邮箱"));
    EXPECT_EQ(w.Text1(0)->text(), QStringLiteral("邮箱"));

    struct Generate
    {
        AccountWindow::PanelButton button;
        const char* domain;
    };
    for (const Generate& g : {Generate{AccountWindow::PanelButton::Generate126, "@126.com"},
                              Generate{AccountWindow::PanelButton::Generate163, "@163.com"}}) {
        panelButton(g.button);
        const QStringList first = {w.Text1(1)->text(), w.Text1(2)->text(), w.Text1(3)->text()};
        EXPECT_TRUE(User.match(first[0]).hasMatch()) << first[0].toStdString();
        EXPECT_TRUE(Password.match(first[1]).hasMatch()) << first[1].toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1%2$").arg(UserForm, QLatin1String(g.domain)))
                        .match(first[2])
                        .hasMatch())
            << first[2].toStdString();
        panelButton(g.button);
        // A second draw must change at least one of the three values.
        EXPECT_NE(QStringList({w.Text1(1)->text(), w.Text1(2)->text(), w.Text1(3)->text()}), first);
        // Generating fills only user, password and mailbox, and the label stays as typed.
        EXPECT_EQ(w.Text1(0)->text(), QStringLiteral("邮箱"));
    }
    // The values go only into the boxes; nothing reaches the file before the save.
    EXPECT_EQ(readBytes(path()), before); // generating writes nothing

    const QString count = list().LTs->text();
    panelButton(AccountWindow::PanelButton::SaveAndClose);
    EXPECT_TRUE(w.PicEdit->isHidden());
    EXPECT_FALSE(list().Editing);
    // EditRow keeps the last edited row after the panel closes.
    EXPECT_EQ(list().EditRow, 6);
    EXPECT_TRUE(list().An1(6)->isEnabled());
    EXPECT_TRUE(list().VScroll1->isEnabled());
    EXPECT_TRUE(w.T1(7)->isEnabled());
    const std::vector<Room> rooms = {{AccountStore::place(6, 0).pos, 48},
                                     {AccountStore::place(6, 1).pos, 48},
                                     {AccountStore::place(6, 2).pos, 48},
                                     {AccountStore::place(6, 3).pos, 48}};
    // Only the four rooms of record 6 differ from the file as it was before editing.
    EXPECT_TRUE(onlyRoomsChanged(before, readBytes(path()), rooms));
    EXPECT_EQ(slot(6, 0), QStringLiteral("邮箱"));
    EXPECT_EQ(w.LB(6)->text(), QStringLiteral("邮箱"));
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(slot(6, s), w.Text1(s)->text()) << s;
        EXPECT_EQ(w.box(static_cast<Column>(s), 6)->text(), w.Text1(s)->text()) << s;
    }
    // Record 6 was in use both before and after, so the count line stays the same.
    EXPECT_EQ(list().LTs->text(), count);
}

TEST_F(AccountWindowTest, EmptyingARecordHidesItsValues)
{
    edit(7);
    // Typing an empty text clears each box.
    for (int i = 0; i <= 3; ++i)
        WindowDriver::type(w.Text1(i), QString());
    panelButton(AccountWindow::PanelButton::SaveAndClose);
    for (const ColumnCase& c : Columns)
        EXPECT_TRUE(w.box(c.column, 7)->isHidden()) << static_cast<int>(c.column);
    EXPECT_EQ(list().LTs->text(), QStringLiteral("已搜藏3组用户信息，剩余97个"));
}

TEST_F(AccountWindowTest, AStoredLabelLongerThanTheBoxAllowsSurvivesASave)
{
    // Another copy of the program (or a file from elsewhere) stored a long label.
    AccountStore other;
    (void)other.ensureAndLoad();
    // A four-character label, past the box's typing limit of two.
    ASSERT_TRUE(other.save(9, {.label = QStringLiteral("百度网盘"), .user = QStringLiteral("Qa1234")}).ok());

    edit(9);
    EXPECT_EQ(w.Text1(0)->text(), QStringLiteral("百度网盘"));
    WindowDriver::type(w.Text1(2), QStringLiteral("q1w2e3r4"));
    panelButton(AccountWindow::PanelButton::SaveAndClose);
    // A long label loaded into the box survives the save, so the limit holds only for typing.
    EXPECT_EQ(slot(9, 0), QStringLiteral("百度网盘"));
    EXPECT_EQ(slot(9, 2), QStringLiteral("q1w2e3r4"));

    // The next record's label box lets one type two characters again.
    edit(6);
    // Three characters are again refused whole, and the box stays empty.
    WindowDriver::type(w.Text1(0), QStringLiteral("一二三"));
    EXPECT_EQ(w.Text1(0)->text(), QString());
    WindowDriver::type(w.Text1(0), QStringLiteral("一二"));
    EXPECT_EQ(w.Text1(0)->text(), QStringLiteral("一二"));
}

TEST_F(AccountWindowTest, PressOnAnEditBoxCopiesItsTextWithoutThePopup)
{
    edit(6);
    for (int i = 0; i <= 3; ++i) {
        // A press alone copies and selects the whole text.
        press(w.Text1(i));
        ASSERT_FALSE(desktop.clipboard.isEmpty());
        EXPECT_EQ(desktop.clipboard.last(), w.Text1(i)->text()) << i;
        EXPECT_EQ(desktop.secret.last(), i == 2) << i; // the password goes as a secret
        EXPECT_EQ(w.Text1(i)->selectedText(), w.Text1(i)->text()) << i;
    }
    // Unlike the value boxes in the rows, the panel's boxes show no popup.
    EXPECT_FALSE(CopyConfirmPopup::isLoaded());

    // An empty box copies nothing.
    const QStringList copied = desktop.clipboard;
    WindowDriver::type(w.Text1(3), QString());
    press(w.Text1(3));
    // The clipboard list gains no entry.
    EXPECT_EQ(desktop.clipboard, copied);
}

TEST_F(AccountWindowTest, PanelButtonsLightUnderTheMouseAndTellWhatTheyDo)
{
    edit(2);
    // ImSave 1 and 2 share one tooltip; they are the Generate126 and Generate163 buttons.
    const char16_t* tooltips[] = {u"生成随机信息", u"生成随机信息", u"存储并退出"};
    for (int i = 1; i <= 3; ++i) {
        QTest::mouseMove(w.ImSave(i), QPoint(4, 4));
        EXPECT_EQ(w.ImSave(i)->toolTip(), QString::fromUtf16(tooltips[i - 1]));
        // Only the hovered button's highlight image is visible.
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(w.ImSaveB(j)->isVisible(), i == j) << i << " " << j;
    }
    // A point in the panel away from the three buttons hides every highlight.
    QTest::mouseMove(w.PicEdit, QPoint(20, 130));
    for (int j = 1; j <= 3; ++j)
        EXPECT_TRUE(w.ImSaveB(j)->isHidden()) << j;
}

TEST_F(AccountWindowTest, CommandsTellTheirNamesAndDoTheirWork)
{
    const char16_t* tooltips[] = {u"帮助", u"退出", u"链接126", u"链接163"};
    for (int i = 1; i <= 4; ++i) {
        QTest::mouseMove(w.An(i), QPoint(3, 3));
        EXPECT_EQ(w.An(i)->toolTip(), QString::fromUtf16(tooltips[i - 1]));
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(w.AnB(j)->isVisible(), i == j) << i << " " << j;
    }

    WindowDriver::press(w, 3);
    WindowDriver::press(w, 4);
    // Command 3 opens the 126 start page and command 4 the 163 one, in that order.
    EXPECT_EQ(desktop.opened, QStringList({Settings::mail126StartPage(), Settings::mail163StartPage()}));

    // Exit while the help shows, in the middle of an edit: the help goes at
    // once, the window hides and stays in its edit.
    WindowDriver::press(w, 1);
    for (int i = 0; i < 10; ++i)
        w.help().timer()->tick();
    ASSERT_TRUE(w.PicHlp->isVisible());
    edit(6);
    WindowDriver::press(w, 1);
    w.help().timer()->tick();
    // Exit follows another help press and a single tick; whatever state the help is in then, it
    // must be hidden at once.
    WindowDriver::press(w, 2);
    EXPECT_TRUE(w.PicHlp->isHidden());
    EXPECT_FALSE(w.isVisible());
    // Hiding keeps the edit, so the panel shows again with the window.
    EXPECT_TRUE(list().Editing);

    // A close request from the desktop hides the window the same way.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.PicEdit->isVisible());
    // A close from outside must leave the window hidden, as the exit command does.
    w.close();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(AccountWindowTest, AValueTooLongForItsBoxShowsItsStartAndWholeInItsTooltip)
{
    // 24 characters, too wide for T1's box; the password has 20.
    const QString user = QStringLiteral("Gqpyjgqpyjgqpyjgqpyj1234");
    const QString password = QStringLiteral("q1v2o5c0l6s3y4g6y1t1");
    edit(20);
    WindowDriver::type(w.Text1(1), user);
    WindowDriver::type(w.Text1(2), password);
    WindowDriver::type(w.Text1(3), QStringLiteral("a@b.cn"));
    panelButton(AccountWindow::PanelButton::SaveAndClose);
    ASSERT_EQ(w.T1(20)->text(), user);
    struct Case
    {
        TextBox* box;
        QString tooltip;
    };
    const Case cases[] = {
        {w.T1(20), user},                   // cut: the whole value
        {w.T2(20), QStringLiteral("复制")}, // a password never shows in a tooltip
        {w.T3(20), QStringLiteral("复制")}, // whole in its box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        EXPECT_EQ(c.box->cursorPosition(), 0); // its start shows
        QTest::mouseMove(c.box, QPoint(3, 3));
        EXPECT_EQ(c.box->toolTip(), c.tooltip);
    }
    // The password is indeed cut, so its copy tooltip does not come from a short value.
    EXPECT_GT(w.T2(20)->fontMetrics().horizontalAdvance(password), w.T2(20)->width()); // cut too
}

TEST_F(AccountWindowTest, AMailPageThatCannotBeOpenedSaysWhyInTheWindow)
{
    desktop.openFailure = QStringLiteral("没有找到可以打开网址的浏览器");
    WindowDriver::press(w, 3);
    // expectTold checks the window's message: the start page and the desktop's reason for the
    // failure.
    expectTold(w, QStringLiteral("无法打开 %1：%2").arg(Settings::mail126StartPage(), desktop.openFailure));
    // Beside the edit panel while it is open.
    edit(5);
    WindowDriver::press(w, 4);
    expectTold(w, QStringLiteral("无法打开 %1：%2").arg(Settings::mail163StartPage(), desktop.openFailure));
    // With the panel open, the message is placed clear of it.
    EXPECT_FALSE(message()->geometry().intersects(w.PicEdit->geometry()));
}

TEST_F(AccountWindowTest, AFailedSaveKeepsThePanelAndSaysWhyInFull)
{
    struct Case
    {
        const char* name;
        int row;
        bool scrolledToEnd;
    };
    const Case cases[] = {
        {"panel inside the picture", 3, false},
        {"panel reaching below the picture", 100, true},
    };
    for (const Case& c : cases) {
        // Row 100 is reached by scrolling to the maximum, and its panel then reaches below the
        // picture.
        list().VScroll1->setValue(c.scrolledToEnd ? list().VScroll1->maximum() : 0);
        edit(c.row);
        const QByteArray before = readBytes(path());
        // The emoji has no GBK form, so the save is refused.
        WindowDriver::type(w.Text1(1), QStringLiteral("Wang😀"));
        panelButton(AccountWindow::PanelButton::SaveAndClose);

        EXPECT_EQ(readBytes(path()), before) << c.name;
        EXPECT_TRUE(w.PicEdit->isVisible()) << c.name;
        EXPECT_TRUE(list().Editing) << c.name;
        // While the edit goes on, the rows' edit buttons stay disabled.
        EXPECT_FALSE(list().An1(1)->isEnabled()) << c.name;
        EXPECT_EQ(w.Text1(1)->text(), QStringLiteral("Wang😀")) << c.name;
        // Readable in full: whole lines inside the window, clear of the panel,
        // where the window takes the mouse and shows.
        QLabel* line = message();
        ASSERT_TRUE(line->isVisible()) << c.name;
        // The panel breaks the message into lines wherever a line is full.
        const QString shown = line->text().remove(QLatin1Char('\n'));
        EXPECT_TRUE(shown.contains(QStringLiteral("用户名"))) << c.name;
        EXPECT_TRUE(shown.contains(QStringLiteral("😀"))) << c.name;
        // The label is at least as tall as its wrapped text needs, so no line is clipped.
        EXPECT_GE(line->height(), line->heightForWidth(line->width())) << c.name;
        EXPECT_TRUE(w.rect().contains(line->geometry())) << c.name;
        EXPECT_FALSE(line->geometry().intersects(w.PicEdit->geometry())) << c.name;
        // Message and panel must both lie inside the window's mask, or parts of them would neither
        // show nor take the mouse.
        EXPECT_TRUE(w.mask().contains(line->geometry())) << c.name;
        EXPECT_TRUE(w.mask().contains(w.PicEdit->geometry())) << c.name;

        // Fixed, it saves and the message goes.
        WindowDriver::type(w.Text1(1), QStringLiteral("Wang"));
        panelButton(AccountWindow::PanelButton::SaveAndClose);
        EXPECT_TRUE(w.PicEdit->isHidden()) << c.name;
        EXPECT_TRUE(line->isHidden()) << c.name;
        EXPECT_EQ(slot(c.row, 1), QStringLiteral("Wang")) << c.name;
        // Pic0 ends at y = 32 + 393 = 425, so (10, 440) lies below the picture and is outside the
        // mask again once the panel and message are gone.
        EXPECT_FALSE(w.mask().contains(QPoint(10, 440))) << c.name; // see-through below the picture again
    }
}

TEST_F(AccountWindowTest, ARecordThatCannotBeReadIsEditedAsItsRowShows)
{
    edit(6);
    panelButton(AccountWindow::PanelButton::SaveAndClose);
    // With the file gone, reading record 7 for the panel fails.
    ASSERT_TRUE(QFile::remove(path()));

    edit(7);
    EXPECT_TRUE(w.PicEdit->isVisible());
    // The panel shows the row's own values instead; record 7's label is empty.
    const QStringList shown = {QString(), QStringLiteral("Yt806"), QStringLiteral("r5t8u1e4"),
                               QStringLiteral("Jb369@163.com")};
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(w.Text1(i)->text(), shown[i]) << i;
    ASSERT_TRUE(message()->isVisible());
    // The message names the store file.
    EXPECT_TRUE(message()->text().contains(AccountStore::fileName()));
}
