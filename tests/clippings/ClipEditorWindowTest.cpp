/*
 * Drives ClipEditor windows over a ClipStore kept in a temporary data directory. The fixture loads
 * the store, opens an editor on a clipping number with one shared ClipStyle, and feeds text by
 * clipboard paste or by input-method commit events. The tests check the layout and first state,
 * and the one-second tip over empty clippings. They also check that the eleven style labels set
 * the font size or the text colour and that the choice carries to later editors through the shared
 * style. Keyboard and accessibility use of those labels, hover marks, and the 1000-character box
 * limit through to the saved file are covered as well.
 */
#include "clippings/ClipEditor.h"
#include "clippings/ClipStore.h"
#include "core/SlotFile.h"
#include "support/ControlPlaces.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"
#include "support/WindowDriver.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Editors are placed relative to this point. At (500, 100), the window lands at (520, 140).
const QPoint ClippingsTopLeft(500, 100);
const QColor DarkBlue(0x00, 0x00, 0x40);

} // namespace

class ClipEditorWindowTest : public ::testing::Test
{
protected:
    // Runs before each test, so every test starts with a loaded store. A failure here is only
    // recorded and the test still runs.
    ClipEditorWindowTest() { EXPECT_TRUE(store.ensureAndLoad().ok()); }

    // Loads a new editor on clipping p, as the clippings window does.
    ClipEditor& open(int p)
    {
        // Each call replaces the previous editor, which the unique_ptr destroys. Every editor gets
        // the same style object, which is what lets a style choice outlive its editor.
        e = std::make_unique<ClipEditor>(store, p, style, ClippingsTopLeft);
        e->show();
        return *e;
    }
    // ASSERT_TRUE inside a void helper only returns from the helper on failure; the calling test
    // keeps going.
    void write(int p, const QString& text) { ASSERT_TRUE(store.save(p, text).ok()); }
    QString path() const { return dir.file(ClipStore::fileName()); }
    QLabel* message() { return WindowDriver::message(*e); }
    void paste(const QString& text)
    {
        // The text goes through the system clipboard, so the box's own paste path and its limit
        // handle it.
        QApplication::clipboard()->setText(text);
        e->TextWz->paste();
    }
    void commit(const QString& text)
    {
        // An event carrying only a commit string stands in for an input method finishing a word.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(e->TextWz, &event);
    }

    TempDataDir dir;
    FakeDesktop desktop;
    ClipStore store;
    ClipStyle style;
    // Members are built in declaration order and destroyed in reverse. The editor therefore goes
    // first, before the style, the store and the temporary directory.
    std::unique_ptr<ClipEditor> e;
};

TEST_F(ClipEditorWindowTest, LoadLaysOutTheEditorOnItsClipping)
{
    // The surrounding spaces are written to the store, yet the box shows the text without them.
    write(3, QStringLiteral("  第三篇  "));
    open(3);
    // Each place is a rectangle relative to the named parent control.
    const ControlPlace places[] = {
        {"TextWz", "blF_Edit", {9, 9, 299, 294}},   {"LTs", "blF_Edit", {37, 335, 155, 13}},
        {"ImSave", "blF_Edit", {209, 331, 91, 20}}, {"ImSaveB", "blF_Edit", {209, 331, 91, 20}},
        {"PicZiB", "blF_Edit", {10, 309, 297, 20}}, {"PicWzTs", "blF_Edit", {9, 9, 109, 19}},
        {"LAn1", "PicZiB", {52, 2, 14, 14}},        {"LAn3", "PicZiB", {86, 2, 14, 14}},
        {"LAn4", "PicZiB", {160, 2, 14, 14}},       {"LAn11", "PicZiB", {279, 2, 14, 14}},
    };
    ASSERT_NO_FATAL_FAILURE(expectPlaces(*e, places));
    // The window sits 20 right and 40 down from the clippings point, with a size of 318 × 357.
    EXPECT_EQ(e->geometry(), QRect(ClippingsTopLeft + QPoint(20, 40), QSize(318, 357)));
    EXPECT_TRUE(WindowDriver::control(*e, QStringLiteral("LAn0"))->isHidden());
    EXPECT_TRUE(e->ImSaveB->isHidden());
    EXPECT_TRUE(e->PicWzTs->isHidden());
    EXPECT_FALSE(e->TimWzTs->isEnabled());
    EXPECT_TRUE(message()->isHidden());

    EXPECT_EQ(e->TextWz->toPlainText(), QStringLiteral("第三篇"));
    EXPECT_EQ(e->TextWz->font().family(), QStringLiteral("宋体"));
    EXPECT_EQ(e->TextWz->font().pixelSize(), 12);
    EXPECT_EQ(e->TextWz->palette().color(QPalette::Text), DarkBlue);
    EXPECT_EQ(e->TextWz->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(e->TextWz->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(e->LTs->text(), QStringLiteral("正在编辑第<3>号收藏文章"));
    EXPECT_EQ(e->LTs->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0xC0));
    EXPECT_EQ(e->LTs->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The eleven style labels rest in black frames.
    for (int i = 1; i <= 11; ++i) {
        EXPECT_TRUE(e->LAn(i)->picture().isNull()) << i; // nothing of its own drawn over the bar
        EXPECT_TRUE(e->PicZiB->outlines().resting().contains(e->LAn(i)->geometry())) << i;
    }
}

// Clipping 1 holds the default text, so no tip is shown. Clipping 4 holds only a space and
// clipping 50 was never written, and both count as empty.
TEST_F(ClipEditorWindowTest, TipShowsForASecondOverAnEmptyClippingOnly)
{
    write(4, QStringLiteral(" "));
    struct Case
    {
        int p;
        bool tip;
    };
    for (const Case c : {Case{1, false}, Case{4, true}, Case{50, true}}) {
        SCOPED_TRACE(c.p);
        open(c.p);
        EXPECT_EQ(e->PicWzTs->isVisible(), c.tip);
        EXPECT_EQ(e->TimWzTs->isEnabled(), c.tip);
        EXPECT_EQ(e->TimWzTs->interval(), 1000);
        if (c.tip) {
            // One manual tick stands in for the timer firing after 1000 ms. It must hide the tip
            // and stop the timer.
            e->TimWzTs->tick();
            EXPECT_TRUE(e->PicWzTs->isHidden());
            EXPECT_FALSE(e->TimWzTs->isEnabled());
        }
    }
}

TEST_F(ClipEditorWindowTest, StyleBarSetsSizeOrColourAndTheChoiceOutlivesTheEditor)
{
    struct Case
    {
        int lan;
        int pixels;   // of the font
        QColor color; // of the text
    };
    // Each click changes one of the two; the other stays as last chosen.
    const Case cases[] = {
        {2, 13, DarkBlue},
        {5, 13, QColor(0x40, 0x00, 0x00)},
        {3, 15, QColor(0x40, 0x00, 0x00)},
        {4, 15, QColor(0x00, 0x00, 0x00)},
        {6, 15, QColor(0x80, 0x40, 0x40)},
        {7, 15, QColor(0x40, 0x40, 0x00)},
        {8, 15, QColor(0x00, 0x40, 0x00)},
        {9, 15, QColor(0x00, 0x40, 0x40)},
        {11, 15, QColor(0x40, 0x00, 0x40)},
        {10, 15, DarkBlue},
        {1, 12, DarkBlue},
        {7, 12, QColor(0x40, 0x40, 0x00)},
    };
    open(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lan);
        QTest::mouseClick(e->LAn(c.lan), Qt::LeftButton, {}, QPoint(7, 7));
        EXPECT_EQ(e->TextWz->font().pixelSize(), c.pixels);
        EXPECT_EQ(e->TextWz->palette().color(QPalette::Text), c.color);
        // The next opening in the same run starts with the same style.
        open(2);
        EXPECT_EQ(e->TextWz->font().pixelSize(), c.pixels);
        EXPECT_EQ(e->TextWz->palette().color(QPalette::Text), c.color);
    }
    // A new run starts from 9 pt dark blue.
    style = ClipStyle{};
    open(1);
    EXPECT_EQ(e->TextWz->font().pixelSize(), 12);
    EXPECT_EQ(e->TextWz->palette().color(QPalette::Text), DarkBlue);
}

TEST_F(ClipEditorWindowTest, StyleAreasArePushButtonsTheKeyboardReachesAndChooses)
{
    open(1);
    // A screen reader finds each as a named push button, and its press chooses.
    QAccessibleInterface* dark = QAccessible::queryAccessibleInterface(e->LAn(5));
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->role(), QAccessible::Button);
    EXPECT_EQ(dark->text(QAccessible::Name), QStringLiteral("深红文字"));
    ASSERT_NE(dark->actionInterface(), nullptr);
    dark->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(e->TextWz->palette().color(QPalette::Text), QColor(0x40, 0x00, 0x00));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(e->LAn(3))->text(QAccessible::Name),
              QStringLiteral("字号11"));

    // Tab lands on one as on any command: marked as under the mouse; Enter chooses it.
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.get()));
    // Setting focus with the tab reason stands in for reaching the label by the Tab key. The label
    // must then get the same single mark that hover gives.
    e->LAn(2)->setFocus(Qt::TabFocusReason);
    const auto& marks = e->PicZiB->outlines().marks();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first().first, e->LAn(2)->geometry());
    // Return on label 2 chooses 13 pixels.
    QTest::keyClick(e->LAn(2), Qt::Key_Return);
    EXPECT_EQ(e->TextWz->font().pixelSize(), 13);
    QTest::keyClick(e->LAn(2), Qt::Key_Space);
    EXPECT_EQ(e->TextWz->font().pixelSize(), 13);
    // A click never takes the focus from the box.
    e->TextWz->setFocus(Qt::MouseFocusReason);
    // Clicking label 1 while the box has focus still applies that label's 12 pixels.
    QTest::mouseClick(e->LAn(1), Qt::LeftButton, {}, QPoint(7, 7));
    EXPECT_EQ(e->TextWz->font().pixelSize(), 12);
}

TEST_F(ClipEditorWindowTest, HoverMarksTheStyleLabelAndLightsTheSaveButton)
{
    open(1);
    // Only one label is marked at a time, in the colour FAFA00, and the mark moves with the mouse.
    for (int i = 1; i <= 11; ++i) {
        QTest::mouseMove(e->LAn(i), QPoint(7, 7));
        const auto& marks = e->PicZiB->outlines().marks();
        ASSERT_EQ(marks.size(), 1) << i;
        EXPECT_EQ(marks.first().first, e->LAn(i)->geometry()) << i;
        EXPECT_EQ(marks.first().second, QColor(0xFA, 0xFA, 0x00)) << i;
    }
    // Hovering over the save image shows ImSaveB, and moving into the text box hides it again.
    QTest::mouseMove(e->ImSave, QPoint(5, 5));
    EXPECT_FALSE(e->ImSaveB->isHidden());
    QTest::mouseMove(e->TextWz->viewport(), QPoint(50, 50));
    EXPECT_TRUE(e->ImSaveB->isHidden());
    // The background clears both.
    QTest::mouseMove(e->ImSave, QPoint(5, 5));
    QTest::mouseMove(e->LAn(4), QPoint(7, 7));
    // (4, 320) is left of both the text box, which starts at x 9, and the style bar, which starts
    // at x 10. The point is therefore plain background.
    QTest::mouseMove(e.get(), QPoint(4, 320));
    EXPECT_TRUE(e->ImSaveB->isHidden());
    EXPECT_TRUE(e->PicZiB->outlines().marks().isEmpty());
}

TEST_F(ClipEditorWindowTest, BoxTakesNoMoreThanAThousandCharactersAndNothingIsCut)
{
    open(8);
    LimitedMemoBox* box = e->TextWz;
    // 995 characters plus "abcde" make exactly 1000, the box's limit.
    const QString almost(995, QChar(u'字'));
    struct Step
    {
        const char* what;
        std::function<void()> act;
        QString expected; // the box afterwards
        bool refused;     // and the refusal told
    };
    const QString full = almost + QStringLiteral("abcde");
    const QString thousand(1000, QLatin1Char('x'));
    const Step steps[] = {
        {"typing up to the limit", [&] { QTest::keyClicks(box, QStringLiteral("abcde")); }, full, false},
        {"typing past it", [&] { QTest::keyClicks(box, QStringLiteral("f")); }, full, true},
        {"a line break past it", [&] { QTest::keyClick(box, Qt::Key_Return); }, full, true},
        {"an input method past it", [&] { commit(QStringLiteral("多")); }, full, true},
        {"an input method past it, then the empty event ibus sends after a refusal",
         [&] {
             commit(QStringLiteral("多"));
             QInputMethodEvent empty;
             QApplication::sendEvent(box, &empty);
         },
         full, true},
        {"a paste past it", [&] { paste(QStringLiteral("x")); }, full, true},
        {"a paste over a selection of its size",
         [&] {
             QTextCursor c = box->textCursor();
             // Selects the last five characters, so pasting five over them keeps the length at
             // 1000 and is allowed.
             c.setPosition(995);
             c.setPosition(1000, QTextCursor::KeepAnchor);
             box->setTextCursor(c);
             paste(QStringLiteral("12345"));
         },
         almost + QStringLiteral("12345"), false},
        {"a paste of 1001 into an empty box",
         [&] {
             box->clear();
             // A paste of 1001 characters into an empty box is refused whole, so nothing is cut
             // and the box stays empty.
             paste(thousand + QStringLiteral("y"));
         },
         QString(), true},
        {"a paste of exactly 1000, Windows line ends counting once",
         [&] { paste(QString(998, QLatin1Char('x')) + QStringLiteral("\r\n\r\n")); },
         QString(998, QLatin1Char('x')) + QStringLiteral("\n\n"), false},
    };
    box->setPlainText(almost);
    box->moveCursor(QTextCursor::End);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The message is hidden before each step, so its visibility afterwards reflects only that
        // step.
        message()->hide();
        s.act();
        EXPECT_EQ(box->toPlainText(), s.expected);
        EXPECT_LE(box->length(), 1000);
        EXPECT_EQ(message()->isVisible(), s.refused);
        if (s.refused) {
            EXPECT_TRUE(message()->text().contains(QStringLiteral("1000")))
                << message()->text().toStdString();
        }
    }

    // An edit puts a refusal's message away.
    commit(QStringLiteral("多"));
    // A refused commit shows the message, and the following Backspace edit must hide it.
    ASSERT_TRUE(message()->isVisible());
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_FALSE(message()->isVisible());

    // All 1000 reach the file.
    WindowDriver::type(box, thousand);
    QSignalSpy saved(e.get(), &ClipEditor::saved);
    // Saving emits saved with the clipping number, hides the editor and writes the box.
    ASSERT_TRUE(e->save());
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().first().toInt(), 8);
    EXPECT_FALSE(e->isVisible());
    // The room is 2000 bytes. 1000 ASCII characters take 1000 bytes, and the other 1000 are
    // spaces.
    EXPECT_EQ(gbkAt(readBytes(path()), ClipStore::place(8).pos, 2000),
              thousand + QString(1000, QLatin1Char(' ')));
    EXPECT_EQ(store.records()[8], thousand);
}
