/*
 * Drives the InfoAssistant window as a user would, through WindowDriver and QTest mouse and key
 * events. A FakeDesktop records clipboard writes and whether each was secret, and a temporary data
 * directory holds the store file. The window shows one group's 21 texts in read-only fields LB(k).
 * Commands 1 to 8 switch group, Edit opens the PicEdit panel of Text1 boxes, and Save writes the
 * boxes into the shown group through InfoStore. storeGroup changes the file as another program
 * would, and tests call storeChanged when the window should learn of it. The tests cover layout,
 * hover marks, copy on press, edit and save round trips, refusals with their messages, hiding and
 * showing, and edits made by another program.
 */
#include "assist/InfoAssistant.h"
#include "assist/InfoStore.h"
#include "core/SlotFile.h"
#include "core/ui/CopyConfirmPopup.h"
#include "core/ui/MessageNote.h"
#include "core/ui/WindowOps.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"
#include "support/WindowDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// Where the main window stood when the assistant was made.
const QPoint MainTopLeft(299, 240);

// The texts group 1 starts with, slot by slot (empty: hidden field).
const QStringList GroupOne = {
    {},
    QStringLiteral("User name"),
    QStringLiteral("Password"),
    QStringLiteral("Mailbox"),
    QStringLiteral("Nickname"),
    {},
    QStringLiteral("添加-1"),
    QStringLiteral("添加-2"),
    QStringLiteral("Phone"),
    QStringLiteral("Mobile"),
    QStringLiteral("Fax"),
    QStringLiteral("123456789"),
    {},
    QStringLiteral("添加-3"),
    QStringLiteral("添加-4"),
    QStringLiteral("张三"),
    QStringLiteral("Address"),
    QStringLiteral("Website"),
    {},
    {},
    QStringLiteral("添加-5"),
    QStringLiteral("添加-6"),
};

// The outline colour drawn round the field under the pointer.
const QColor HoverMark(0x00, 0x96, 0xFA);

// Writes texts into slots of group g behind the window's back, as another
// program run would have left them.
void storeGroup(int g, const std::map<int, QString>& texts)
{
    // A separate InfoStore writes the file, so the window sees the change only when it reloads a
    // group or is told through storeChanged.
    InfoStore store;
    ASSERT_TRUE(store.ensureAndLoad().ok());
    QStringList group;
    ASSERT_TRUE(store.load(g, group).ok());
    for (const auto& [k, text] : texts)
        group[k] = text;
    ASSERT_TRUE(store.save(g, group).ok());
}

QPoint centre(const QRect& r)
{
    return r.center();
}

} // namespace

class InfoWindowTest : public ::testing::Test
{
protected:
    // The window is shown at once because its boxes are only built on first show.
    InfoWindowTest() { w.show(); }

    QString path() const { return dir.file(InfoStore::fileName()); }
    // Looks up a child control by its object name.
    template <class T = QWidget> T* control(const QString& name) { return WindowDriver::control<T>(w, name); }
    MessageNote* message() { return control<MessageNote>(QStringLiteral("StoreMessage")); }
    void press(int command) { WindowDriver::press(w, command); }
    void type(int k, const QString& text) { WindowDriver::type(w.Text1(k), text); }
    void pressField(int k, Qt::MouseButton button = Qt::LeftButton)
    {
        // The press and release land at (10, 6) inside field k. The press alone is what copies.
        QTest::mousePress(w.LB(k), button, {}, QPoint(10, 6));
        QTest::mouseRelease(w.LB(k), button, {}, QPoint(10, 6));
    }
    // The lit command buttons, in order.
    QList<int> lit()
    {
        // Command i counts as lit when its lit picture AnB(i) is visible.
        QList<int> on;
        for (int i = 1; i <= w.commandCount(); ++i)
            if (w.AnB(i)->isVisible())
                on.append(i);
        return on;
    }
    QStringList shownFields()
    {
        // Index 0 is a placeholder so indices match slot numbers, and a hidden field counts as
        // empty, in the same shape as GroupOne.
        QStringList texts{QString()};
        for (int k = 1; k <= 21; ++k)
            texts.append(w.LB(k)->isVisible() ? w.LB(k)->text() : QString());
        return texts;
    }
    QStringList editTexts()
    {
        QStringList texts{QString()};
        for (int k = 1; k <= 21; ++k)
            texts.append(w.Text1(k)->text());
        return texts;
    }
    // A slot of group g as the file holds it, trimmed.
    QString stored(int g, int k)
    {
        // Reads the file directly, so it checks what a save wrote rather than what the window
        // shows.
        return Slot::trim(gbkAt(readBytes(path()), InfoStore::place(g, k).pos, 100));
    }

    TempDataDir dir;
    FakeDesktop desktop;
    // Members are constructed in declaration order, so the data directory and fake desktop exist
    // before the window is made, and they outlive it.
    InfoAssistant w{MainTopLeft};
};

TEST_F(InfoWindowTest, FirstShowShowsGroupOneWithItsButtonLit)
{
    struct Place
    {
        const char* name;
        QRect rect;
        const char* container;
    };
    // Each rectangle is in the coordinates of the named container.
    const Place places[] = {
        {"LB1", {63, 24, 90, 13}, "Fz"},         // column 1, row 1: user name
        {"LB7", {63, 108, 90, 13}, "Fz"},        // column 1, row 7
        {"LB8", {187, 24, 90, 13}, "Fz"},        // column 2, row 1: phone
        {"LB21", {311, 108, 90, 13}, "Fz"},      // column 3, row 7
        {"Text1_1", {59, 4, 90, 13}, "PicEdit"}, // each edit box over its field
        {"Text1_14", {183, 88, 90, 13}, "PicEdit"},
        {"Text1_21", {307, 88, 90, 13}, "PicEdit"},
        {"PicEdit", {4, 20, 400, 105}, "Fz"},
        {"Ls", {11, 29, 10, 12}, "PicEdit"},
        {"PicHlp", {50, 0, 298, 129}, "Fz"},
        {"Deng", {408, 20, 5, 34}, "Fz"},
        {"An1", {138, 2, 22, 15}, "Fz"},
        {"An3", {184, 2, 22, 15}, "Fz"},
        {"An8", {299, 2, 22, 15}, "Fz"},
        {"AnB8", {299, 2, 22, 15}, "Fz"},
        {"An9", {349, 0, 18, 14}, "Fz"},
        {"An10", {370, 0, 18, 14}, "Fz"},
        {"An11", {5, 29, 18, 84}, "Fz"},
        {"An12", {5, 47, 18, 53}, "PicEdit"},
        {"AnB12", {5, 47, 18, 53}, "PicEdit"},
    };
    for (const Place& p : places) {
        QWidget* c = control(QString::fromLatin1(p.name));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->geometry(), p.rect) << p.name;
        EXPECT_EQ(c->parentWidget()->objectName(), QString::fromLatin1(p.container)) << p.name;
    }
    // Left of the main window by 7 and 290 below its top.
    EXPECT_EQ(w.geometry(), QRect(MainTopLeft + QPoint(-7, 290), QSize(413, 128)));

    EXPECT_EQ(w.group(), 1);
    EXPECT_EQ(lit(), QList<int>{1});
    EXPECT_TRUE(w.PicEdit->isHidden());
    EXPECT_TRUE(w.PicHlp->isHidden());
    EXPECT_TRUE(message()->isHidden());
    EXPECT_EQ(w.Ls->text(), QStringLiteral("1"));
    EXPECT_EQ(shownFields(), GroupOne); // slots 5, 12, 18 and 19 hidden
    EXPECT_EQ(editTexts(), GroupOne);
    // There is always one resting frame per slot, whether its field is shown or hidden.
    EXPECT_EQ(w.outlines().resting().size(), 21);
    for (int k = 1; k <= 21; ++k) {
        EXPECT_EQ(w.LB(k)->geometry(), InfoAssistant::fieldPlace(k)) << k;
        EXPECT_TRUE(w.LB(k)->isReadOnly()) << k;
        EXPECT_EQ(w.outlines().resting()[k - 1], InfoAssistant::fieldPlace(k))
            << k; // hidden fields framed too
        // The picture is solid under every field: a press there reaches it.
        if (!GroupOne[k].isEmpty()) {
            EXPECT_EQ(w.childAt(centre(InfoAssistant::fieldPlace(k))), w.LB(k)) << k;
        }
    }

    const QStringList tooltips = {{},
                                  QStringLiteral("第<1>组"),
                                  QStringLiteral("第<2>组"),
                                  QStringLiteral("第<3>组"),
                                  QStringLiteral("第<4>组"),
                                  QStringLiteral("第<5>组"),
                                  QStringLiteral("第<6>组"),
                                  QStringLiteral("第<7>组"),
                                  QStringLiteral("第<8>组"),
                                  QStringLiteral("帮助"),
                                  QStringLiteral("退出"),
                                  QStringLiteral("添加修改本组信息")};
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(w.childAt(w.An(i)->geometry().center()), w.An(i)) << i;
        // The pointer is moved onto each button before its tooltip is read.
        QTest::mouseMove(w.An(i), QPoint(3, 3));
        EXPECT_EQ(w.An(i)->toolTip(), tooltips[i]) << i;
    }
    // Opening the panel puts the Save button where command 11 stood.
    press(InfoAssistant::Edit);
    QTest::mouseMove(w.An(InfoAssistant::Save), QPoint(3, 3));
    EXPECT_EQ(w.An(InfoAssistant::Save)->toolTip(), QStringLiteral("存储并退出"));
    EXPECT_EQ(w.childAt(w.PicEdit->mapTo(&w, w.An(InfoAssistant::Save)->geometry().center())),
              w.An(InfoAssistant::Save));
    // The panel covers command 11 and the fields.
    EXPECT_EQ(w.childAt(w.An(InfoAssistant::Edit)->geometry().center()), w.An(InfoAssistant::Save));
    EXPECT_EQ(w.childAt(centre(InfoAssistant::fieldPlace(9))), w.Text1(9));

    // The lamp blinks once a second.
    EXPECT_TRUE(w.lamp().timer()->isEnabled());
    EXPECT_EQ(w.lamp().timer()->interval(), 1000);
    const bool on = w.lamp().picture()->isVisible();
    // Each tick flips the lamp, so two ticks bring it back to where it began.
    w.lamp().timer()->tick();
    EXPECT_EQ(w.lamp().picture()->isVisible(), !on);
    w.lamp().timer()->tick();
    EXPECT_EQ(w.lamp().picture()->isVisible(), on);
}

TEST(InfoWindow, BoxesAreMadeWhenTheWindowFirstShows)
{
    TempDataDir dir;
    FakeDesktop desktop;
    InfoAssistant w(MainTopLeft);
    // Before the first show no boxes exist, so LB1 cannot be found.
    EXPECT_FALSE(w.boxesBuilt());
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("LB1")), nullptr);
    // Commands work on the store's texts meanwhile.
    storeGroup(6, {{3, QStringLiteral("六组邮箱")}});
    // Switching group works on the store's texts alone, and the boxes take those texts when they
    // are built.
    w.commandPressed(6);
    EXPECT_FALSE(w.boxesBuilt());

    w.show();
    EXPECT_TRUE(w.boxesBuilt());
    EXPECT_EQ(w.LB(3)->text(), QStringLiteral("六组邮箱"));
    EXPECT_TRUE(w.LB(1)->isHidden());
    EXPECT_EQ(w.Ls->text(), QStringLiteral("6"));
    EXPECT_TRUE(w.AnB(6)->isVisible());
}

TEST(InfoWindow, DataDirectoryThatCannotBeMadeIsToldWhenTheWindowShows)
{
    TempDataDir dir;
    FakeDesktop desktop;
    // A plain file where the data directory should be makes creating the directory fail.
    writeBytes(dir.path(), QByteArray("not a directory"));
    InfoAssistant w(MainTopLeft);
    w.show();

    auto* note = w.findChild<MessageNote*>(QStringLiteral("StoreMessage"));
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QDir::toNativeSeparators(dir.path()))) << note->text().toStdString();
    // The note is at least as tall as its text needs at its width, so the whole message shows.
    EXPECT_GE(note->height(), note->heightFor(note->text(), note->width()));
    EXPECT_EQ(readBytes(dir.path()), QByteArray("not a directory"));
    // Nothing can be saved either, and saying so replaces nothing on disk.
    w.commandPressed(InfoAssistant::Edit);
    w.commandPressed(InfoAssistant::Save);
    EXPECT_TRUE(w.PicEdit->isVisible());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(readBytes(dir.path()), QByteArray("not a directory"));
}

TEST_F(InfoWindowTest, GroupButtonStaysLitAfterThePointerLeaves)
{
    storeGroup(5, {{1, QStringLiteral("五组用户")}, {21, QStringLiteral("五组末格")}});
    storeGroup(2, {{2, QStringLiteral("二组密码")}});
    // A spot covering no control, used to move the pointer off every button.
    const QPoint background(395, 120); // right of the grid, below the lamp

    QTest::mouseMove(w.An(5), QPoint(3, 3));
    // Hovering lights command 5 beside the current group's button 1.
    EXPECT_EQ(lit(), (QList<int>{1, 5}));
    press(5);
    EXPECT_EQ(lit(), QList<int>{5});
    EXPECT_EQ(w.group(), 5);
    EXPECT_EQ(w.Ls->text(), QStringLiteral("5"));
    QStringList expected(22);
    expected[1] = QStringLiteral("五组用户");
    expected[21] = QStringLiteral("五组末格");
    EXPECT_EQ(shownFields(), expected);

    QTest::mouseMove(&w, background);
    EXPECT_EQ(lit(), QList<int>{5});
    QTest::mouseMove(w.An(InfoAssistant::Help), QPoint(3, 3));
    EXPECT_EQ(lit(), (QList<int>{5, InfoAssistant::Help}));
    QTest::mouseMove(&w, background);
    EXPECT_EQ(lit(), QList<int>{5});

    press(2);
    QTest::mouseMove(&w, background);
    EXPECT_EQ(lit(), QList<int>{2});
    expected = QStringList(22);
    expected[2] = QStringLiteral("二组密码");
    EXPECT_EQ(shownFields(), expected);
    EXPECT_EQ(w.LB(1)->text(), QStringLiteral("五组用户")); // a hidden field keeps its text
}

TEST_F(InfoWindowTest, AValueTooLongForItsFieldShowsItsStartAndWholeInItsTooltip)
{
    // The value is wider than its field, as checked further down.
    const QString longValue = QStringLiteral("ganji/zufang 一二三四五六七八九十 end");
    const QString longPassword = QStringLiteral("pqgy1234567890pqgy1234567890");
    storeGroup(3, {{1, longValue}, {2, longPassword}, {3, QStringLiteral("短")}});
    press(3);
    struct Case
    {
        int k;
        QString tooltip;
    };
    const Case cases[] = {
        {1, longValue},              // cut: the whole value
        {2, QStringLiteral("复制")}, // a password never shows in a tooltip
        {3, QStringLiteral("复制")}, // whole in its field
    };
    for (const Case& c : cases) {
        InfoField* field = w.LB(c.k);
        // Cursor position 0 keeps the start of a long value in view.
        EXPECT_EQ(field->cursorPosition(), 0) << c.k; // its start shows
        QTest::mouseMove(field, QPoint(5, 5));
        EXPECT_EQ(field->toolTip(), c.tooltip) << c.k;
        // Copied, selected whole, and still from its start.
        pressField(c.k);
        EXPECT_EQ(desktop.clipboard.last(), field->text()) << c.k;
        EXPECT_EQ(field->selectedText(), field->text()) << c.k;
        EXPECT_EQ(field->cursorPosition(), 0) << c.k;
    }
    EXPECT_GT(w.LB(1)->fontMetrics().horizontalAdvance(longValue), w.LB(1)->width()); // it is cut
    // The edit panel's boxes show their starts too.
    press(InfoAssistant::Edit);
    EXPECT_EQ(w.Text1(1)->cursorPosition(), 0);
}

TEST_F(InfoWindowTest, HoverMarksTheFieldUnderThePointer)
{
    QTest::mouseMove(w.LB(9), QPoint(5, 5));
    // Exactly one mark is drawn, round the hovered field, in HoverMark.
    EXPECT_EQ(w.outlines().marks(), (QList<QPair<QRect, QColor>>{{InfoAssistant::fieldPlace(9), HoverMark}}));
    EXPECT_EQ(w.LB(9)->toolTip(), QStringLiteral("复制"));
    QTest::mouseMove(w.LB(3), QPoint(5, 5));
    EXPECT_EQ(w.outlines().marks(), (QList<QPair<QRect, QColor>>{{InfoAssistant::fieldPlace(3), HoverMark}}));
    QTest::mouseMove(&w, QPoint(395, 120));
    EXPECT_TRUE(w.outlines().marks().isEmpty());
    EXPECT_EQ(w.outlines().resting().size(), 21);
}

TEST_F(InfoWindowTest, PressCopiesExactlyTheValueAndConfirmsAboveIt)
{
    // The value is stored with spaces round it, and the field shows it trimmed.
    storeGroup(1, {{7, QStringLiteral("  两边有空格  ")}});
    press(1);
    struct Case
    {
        int k;
        QString value;
        bool secret;
        Qt::MouseButton button;
    };
    const Case cases[] = {
        {1, QStringLiteral("User name"), false, Qt::LeftButton},
        {2, QStringLiteral("Password"), true, Qt::LeftButton}, // captioned 密码
        {2, QStringLiteral("Password"), true, Qt::RightButton},
        {7, QStringLiteral("两边有空格"), false, Qt::LeftButton}, // the trimmed value as shown
        {11, QStringLiteral("123456789"), false, Qt::MiddleButton},
        {21, QStringLiteral("添加-6"), false, Qt::LeftButton},
    };
    for (const Case& c : cases) {
        const qsizetype before = desktop.clipboard.size();
        pressField(c.k, c.button);
        ASSERT_EQ(desktop.clipboard.size(), before + 1) << c.k;
        EXPECT_EQ(desktop.clipboard.last(), c.value) << c.k;
        // Of these cases only slot 2 is copied as secret, whichever button presses it.
        EXPECT_EQ(desktop.secret.last(), c.secret) << c.k;
        EXPECT_EQ(w.LB(c.k)->selectedText(), c.value) << c.k; // shown selected, release included
        ASSERT_TRUE(CopyConfirmPopup::isLoaded());
        EXPECT_TRUE(CopyConfirmPopup::instance().isVisible());
        // The confirmation stands 60 to the right of the field's top-left and 1 above it, in
        // screen terms offset by the window's position.
        EXPECT_EQ(CopyConfirmPopup::instance().pos(),
                  w.pos() + InfoAssistant::fieldPlace(c.k).topLeft() + QPoint(60, -1))
            << c.k;
    }
    // A double click is two presses: the whole value again, not a word of it.
    QTest::mouseDClick(w.LB(1), Qt::LeftButton, {}, QPoint(10, 6));
    EXPECT_EQ(desktop.clipboard.last(), QStringLiteral("User name"));
    EXPECT_EQ(w.LB(1)->selectedText(), QStringLiteral("User name"));
}

TEST_F(InfoWindowTest, EditPanelFollowsTheGroupAndSavesIntoIt)
{
    storeGroup(4, {{3, QStringLiteral("四组邮箱")}, {9, QStringLiteral("13800000000")}});
    const QByteArray before = readBytes(path());

    // The panel opens on the shown group, with focus in the first box.
    press(InfoAssistant::Edit);
    EXPECT_TRUE(w.PicEdit->isVisible());
    EXPECT_EQ(w.focusWidget(), w.Text1(1));
    EXPECT_EQ(w.Ls->text(), QStringLiteral("1"));
    EXPECT_EQ(editTexts(), GroupOne);
    type(3, QStringLiteral("没保存就换组"));

    press(4); // unsaved texts give way to group 4's
    EXPECT_TRUE(w.PicEdit->isVisible());
    EXPECT_EQ(w.Ls->text(), QStringLiteral("4"));
    QStringList group4(22);
    group4[3] = QStringLiteral("四组邮箱");
    group4[9] = QStringLiteral("13800000000");
    EXPECT_EQ(editTexts(), group4);
    EXPECT_EQ(shownFields(), group4);

    type(2, QStringLiteral("新密码"));
    // Clearing slot 9 saves it empty, so its field hides.
    type(9, QString());
    type(20, QStringLiteral(" 前后空格 "));
    press(InfoAssistant::Save);

    EXPECT_TRUE(w.PicEdit->isHidden());
    EXPECT_TRUE(message()->isHidden());
    EXPECT_EQ(w.group(), 4);
    EXPECT_EQ(lit(), QList<int>{4});
    QStringList shown(22);
    shown[2] = QStringLiteral("新密码");
    shown[3] = QStringLiteral("四组邮箱");
    shown[20] = QStringLiteral("前后空格");
    EXPECT_EQ(shownFields(), shown);
    EXPECT_EQ(w.Text1(20)->text(), QStringLiteral(" 前后空格 ")); // the boxes keep what was typed
    EXPECT_EQ(stored(4, 2), QStringLiteral("新密码"));
    EXPECT_EQ(stored(4, 9), QString());
    EXPECT_EQ(stored(4, 3), QStringLiteral("四组邮箱"));
    EXPECT_EQ(stored(1, 3), QStringLiteral("Mailbox"));
    // Only the 21 rooms of group 4 may change.
    std::vector<Room> group4Rooms;
    for (int k = 1; k <= 21; ++k)
        group4Rooms.push_back({InfoStore::place(4, k).pos, 100});
    EXPECT_TRUE(onlyRoomsChanged(before, readBytes(path()), group4Rooms));

    // A box takes no more than a slot keeps: what would not fit is refused
    // whole, never cut, and the window says so.
    press(InfoAssistant::Edit);
    // 48 characters leave room for two more. A three-character or one-over offer is refused whole,
    // and its character count shows in the message.
    type(5, QString(48, QLatin1Char('x')));
    EXPECT_TRUE(message()->isHidden());
    const auto commit = [this](const QString& text) {
        // An input method first sends a preedit event, then the commit carries the text.
        QInputMethodEvent e(QStringLiteral("pinyin"), {});
        QApplication::sendEvent(w.Text1(5), &e);
        QInputMethodEvent done;
        done.setCommitString(text);
        QApplication::sendEvent(w.Text1(5), &done);
    };
    const auto paste = [this](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(w.Text1(5), Qt::Key_V, Qt::ControlModifier);
    };
    struct Case
    {
        const char* what;
        std::function<void()> offer;
        int offered; // 0: it fits
    } const cases[] = {
        {"commit past the limit", [&] { commit(QStringLiteral("你好吗")); }, 3},
        {"paste past the limit", [&] { paste(QStringLiteral("abc")); }, 3},
        {"commit that fills the box", [&] { commit(QStringLiteral("你y")); }, 0},
        {"key past the limit", [&] { QTest::keyClick(w.Text1(5), Qt::Key_Z); }, 1},
    };
    for (const Case& c : cases) {
        const QString before = w.Text1(5)->text();
        c.offer();
        if (c.offered == 0) {
            EXPECT_EQ(w.Text1(5)->text().size(), 50) << c.what;
            continue;
        }
        // A refused offer leaves the box exactly as it was.
        EXPECT_EQ(w.Text1(5)->text(), before) << c.what;
        ASSERT_FALSE(message()->isHidden()) << c.what;
        EXPECT_TRUE(message()->text().contains(QStringLiteral("这次的%1个字没有加入").arg(c.offered)))
            << c.what << message()->text().toStdString();
    }
    EXPECT_EQ(w.Text1(5)->text(), QString(48, QLatin1Char('x')) + QStringLiteral("你y"));
}

TEST_F(InfoWindowTest, HiddenWithThePanelOpenItComesBackAsItWas)
{
    press(3);
    press(InfoAssistant::Edit);
    type(7, QStringLiteral("还没存"));
    press(InfoAssistant::Help);
    // Ten ticks carry the help picture all the way in.
    for (int i = 0; i < 10; ++i)
        w.help().timer()->tick();
    ASSERT_TRUE(w.PicHlp->isVisible());

    // The exit button, then a close request from the desktop: both only hide.
    for (const auto& leave : {std::function<void()>([this] { press(InfoAssistant::Exit); }),
                              std::function<void()>([this] { w.close(); })}) {
        leave();
        EXPECT_TRUE(w.isHidden());
        w.show();
        EXPECT_TRUE(w.PicEdit->isVisible());
        EXPECT_TRUE(w.PicHlp->isVisible());
        EXPECT_EQ(w.PicHlp->pos(), QPoint(50, 0));
        EXPECT_EQ(w.Text1(7)->text(), QStringLiteral("还没存"));
        EXPECT_EQ(w.Ls->text(), QStringLiteral("3"));
        EXPECT_EQ(lit(), QList<int>{3});
    }
    // Hiding saved nothing: group 3's slot 7 is still empty on disk.
    EXPECT_EQ(stored(3, 7), QString());

    // A press on the help picture slides it out again.
    QTest::mousePress(w.PicHlp, Qt::LeftButton, {}, QPoint(100, 60));
    for (int i = 0; i < 10; ++i)
        w.help().timer()->tick();
    EXPECT_TRUE(w.PicHlp->isHidden());
}

TEST_F(InfoWindowTest, ValueSavedEmptyHidesItsFieldAndAPressThereDrags)
{
    const QPoint place = centre(InfoAssistant::fieldPlace(4));
    QWindow* window = w.windowHandle();
    ASSERT_NE(window, nullptr);
    // Shown, the field takes the press.
    QTest::mousePress(window, Qt::LeftButton, {}, place);
    QTest::mouseRelease(window, Qt::LeftButton, {}, place);
    ASSERT_FALSE(desktop.clipboard.isEmpty());
    EXPECT_EQ(desktop.clipboard.last(), QStringLiteral("Nickname"));

    press(InfoAssistant::Edit);
    // Only spaces trim to empty, so the saved value hides field 4.
    type(4, QStringLiteral("   "));
    press(InfoAssistant::Save);
    // Let go, as a hand does before it presses again (a press that follows an
    // unreleased one would be taken for the second press of a double click).
    QTest::mouseRelease(w.An(InfoAssistant::Save), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(w.LB(4)->isHidden());
    // With the field hidden nothing takes the point, so a press there reaches the window itself.
    EXPECT_EQ(w.childAt(place), nullptr);

    const qsizetype copies = desktop.clipboard.size();
    const QPoint start = w.pos();
    QTest::mousePress(window, Qt::LeftButton, {}, place);
    QTest::mouseMove(window, place + QPoint(12, -7));
    // Let go where the pointer now is: the window has followed it.
    QTest::mouseRelease(window, Qt::LeftButton, {}, place);
    // The window has moved by the pointer's (12, -7), and no copy was made.
    EXPECT_EQ(w.pos(), start + QPoint(12, -7));
    EXPECT_EQ(desktop.clipboard.size(), copies);
}

TEST_F(InfoWindowTest, FailedSaveKeepsThePanelOpenAndSaysWhyInFull)
{
    press(InfoAssistant::Edit);
    type(1, QStringLiteral("改过的用户名"));
    // With the directory gone, the save cannot write.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());

    press(InfoAssistant::Save);

    EXPECT_TRUE(w.PicEdit->isVisible());
    EXPECT_EQ(w.Text1(1)->text(), QStringLiteral("改过的用户名"));
    MessageNote* note = message();
    ASSERT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("无法保存"))) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(InfoStore::fileName())) << note->text().toStdString();
    EXPECT_GE(note->height(), note->heightFor(note->text(), note->width())); // all of it, without hovering
    // Fields keep the old text until a save succeeds.
    EXPECT_EQ(w.LB(1)->text(), QStringLiteral("User name"));

    // Recreating the directory lets the same boxes save.
    ASSERT_TRUE(QDir().mkpath(dir.path()));
    press(InfoAssistant::Save);
    EXPECT_TRUE(w.PicEdit->isHidden());
    EXPECT_TRUE(note->isHidden());
    EXPECT_EQ(w.LB(1)->text(), QStringLiteral("改过的用户名"));
    EXPECT_EQ(stored(1, 1), QStringLiteral("改过的用户名"));
}

TEST_F(InfoWindowTest, CharacterWithoutGbkFormIsPointedAtAndNothingIsWritten)
{
    // U+1F600, written as its UTF-8 bytes.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Boxes above, at and below the middle row, in each column: the message
    // never covers the box it is about.
    for (int k : {3, 4, 11, 18, 20}) {
        press(InfoAssistant::Edit);
        const QByteArray before = readBytes(path());
        type(k, QStringLiteral("笑脸") + emoji);

        press(InfoAssistant::Save);

        EXPECT_TRUE(w.PicEdit->isVisible()) << k;
        EXPECT_EQ(readBytes(path()), before) << k;
        MessageNote* note = message();
        ASSERT_TRUE(note->isVisible()) << k;
        EXPECT_TRUE(note->text().contains(QStringLiteral("第%1格").arg(k))) << note->text().toStdString();
        EXPECT_GE(note->height(), note->heightFor(note->text(), note->width())) << k;
        EXPECT_EQ(w.focusWidget(), w.Text1(k)) << k;
        // The offending character is selected, so the next typing replaces it.
        EXPECT_EQ(w.Text1(k)->selectedText(), emoji) << k;
        // The box shows (through a hole in the message if need be) and takes the mouse.
        const QRect frame = Outlines::frameOf(InfoAssistant::fieldPlace(k));
        // Either the note misses the box frame, or its hole matches that frame in the note's own
        // coordinates.
        EXPECT_TRUE(!note->geometry().intersects(frame) || note->hole() == frame.translated(-note->pos()))
            << k;
        EXPECT_EQ(w.childAt(frame.center()), w.Text1(k)) << k;
        // The note stays inside the grid area.
        EXPECT_TRUE(QRect(26, 23, 377, 99).contains(note->geometry())) << k; // over the grid only

        // A press puts the message away; the fixed box saves.
        QTest::mousePress(note, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(note->isHidden());
        type(k, QStringLiteral("笑脸"));
        press(InfoAssistant::Save);
        EXPECT_TRUE(w.PicEdit->isHidden()) << k;
        EXPECT_EQ(stored(1, k), QStringLiteral("笑脸"));
    }
}

TEST_F(InfoWindowTest, GroupThatCannotBeReadLeavesTheShownGroup)
{
    const QByteArray bytes = readBytes(path());
    // Removing the file makes reading any group fail.
    ASSERT_TRUE(QFile::remove(path()));

    press(3);

    // The failed switch leaves group 1 shown and lit.
    EXPECT_EQ(w.group(), 1);
    EXPECT_EQ(lit(), QList<int>{1});
    EXPECT_EQ(w.Ls->text(), QStringLiteral("1"));
    EXPECT_EQ(shownFields(), GroupOne);
    ASSERT_TRUE(message()->isVisible());
    EXPECT_TRUE(message()->text().contains(QStringLiteral("无法读取"))) << message()->text().toStdString();

    // With the file restored, the same press switches and clears the message.
    writeBytes(path(), bytes);
    press(3);
    EXPECT_EQ(w.group(), 3);
    EXPECT_TRUE(message()->isHidden());
}

TEST_F(InfoWindowTest, AfterAGroupCannotBeReadASaveGoesIntoTheShownGroup)
{
    const QByteArray bytes = readBytes(path());
    ASSERT_TRUE(QFile::remove(path()));
    press(5);
    ASSERT_EQ(w.group(), 1);
    writeBytes(path(), bytes);

    press(InfoAssistant::Edit);
    type(1, QStringLiteral("changed"));
    press(InfoAssistant::Save);
    // Only slot 1 of group 1 changed, although group 5 was asked for earlier.
    EXPECT_TRUE(onlyRoomsChanged(bytes, readBytes(path()), {{InfoStore::place(1, 1).pos, 100}}));
}

TEST_F(InfoWindowTest, ABlankValueHidesItsFieldWhichKeepsItsText)
{
    press(4); // group 4 is blank
    ASSERT_EQ(w.group(), 4);
    for (int k : {1, 3, 21}) {
        EXPECT_TRUE(w.LB(k)->isHidden()) << k;
        EXPECT_EQ(w.LB(k)->text(), GroupOne[k]) << k; // what group 1 showed there
    }
}

TEST_F(InfoWindowTest, AnotherProgramsChangeShowsUnlessThePanelIsOpenAndIsNotSavedOverUnasked)
{
    // Panel closed: the fields show the file again.
    storeGroup(1, {{15, QStringLiteral("李四")}});
    // storeChanged is called directly to tell the window that the file changed.
    w.storeChanged();
    EXPECT_EQ(w.LB(15)->text(), QStringLiteral("李四"));

    // Panel open: what is typed stays while another program changes the group.
    press(InfoAssistant::Edit);
    EXPECT_EQ(w.Text1(15)->text(), QStringLiteral("李四"));
    type(15, QStringLiteral("王五"));
    // Another program changes slot 16 while the panel is open.
    storeGroup(1, {{16, QStringLiteral("别人的地址")}});
    w.storeChanged();
    EXPECT_EQ(w.Text1(15)->text(), QStringLiteral("王五"));

    // First save: refused and told, the other program's change kept.
    press(InfoAssistant::Save);
    EXPECT_TRUE(w.PicEdit->isVisible());
    EXPECT_EQ(w.Text1(15)->text(), QStringLiteral("王五"));
    // Line breaks are removed because the note wraps its text.
    const QString told = message()->text().remove(QLatin1Char('\n'));
    EXPECT_TRUE(told.contains(QStringLiteral("第 1 组信息在打开之后已被其他程序修改"))) << told.toStdString();
    EXPECT_EQ(stored(1, 15), QStringLiteral("李四"));
    EXPECT_EQ(stored(1, 16), QStringLiteral("别人的地址"));

    // Second save: the boxes overwrite the group.
    press(InfoAssistant::Save);
    EXPECT_TRUE(w.PicEdit->isHidden());
    EXPECT_EQ(stored(1, 15), QStringLiteral("王五"));
    EXPECT_EQ(stored(1, 16), QStringLiteral("Address"));
    EXPECT_EQ(w.LB(15)->text(), QStringLiteral("王五"));
}
