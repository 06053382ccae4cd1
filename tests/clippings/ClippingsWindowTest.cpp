#include "clippings/ClippingsWindow.h"

#include "clippings/ClipEditor.h"
#include "clippings/ClipStore.h"
#include "core/SlotFile.h"
#include "core/ui/CopyConfirmPopup.h"
#include "support/CollectionWindowFixture.h"
#include "support/ControlPlaces.h"
#include "support/FileBytes.h"
#include "support/WindowDriver.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Far enough from the screen's right edge for the editor beside the window.
const QPoint MainTopLeft(150, 240);
const QColor Hover(0x96, 0x96, 0x32);

// A text wider than its row, over two lines.
const QString LongClipping =
    QStringLiteral("第一段：这是一篇很长的收藏文章，一行放不下，点击时仍要复制全文。\n第二段：到此结束。");

} // namespace

class ClippingsWindowTest : public CollectionWindowFixture<ClippingsWindow>
{
protected:
    ClippingsWindowTest() : CollectionWindowFixture(MainTopLeft) {}

    void TearDown() override
    {
        window.reset();
        // The popup and an editor that was dropped but not yet deleted.
        while (!QApplication::topLevelWidgets().isEmpty())
            delete QApplication::topLevelWidgets().constFirst();
    }

    // Clippings written into the file before the window loads it.
    void seed(std::initializer_list<std::pair<int, QString>> clippings)
    {
        ClipStore store;
        ASSERT_TRUE(store.ensureAndLoad().ok());
        for (const auto& [p, text] : clippings)
            ASSERT_TRUE(store.save(p, text).ok());
    }
    QString path() const { return dir.file(ClipStore::fileName()); }
    void hover(QWidget* control) { QTest::mouseMove(control, QPoint(3, 3)); }
    void clickRow(int row) { QTest::mouseClick(w().TextWz(row), Qt::LeftButton, {}, QPoint(75, 6)); }
    // Runs the deletions the window left for the event loop.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(ClippingsWindowTest, LoadLaysOutTheListAndFillsTheRowsFromTheFile)
{
    seed({{3, QStringLiteral("  第三篇  ")}, {100, QStringLiteral("最后一篇")}});
    load();
    const ControlPlace places[] = {
        {"TextWz1", "PicB", {21, 2, 150, 13}},   {"TextWz100", "PicB", {21, 1388, 150, 13}},
        {"An11", "PicB", {2, 2, 17, 13}},        {"An1B1", "PicB", {2, 3, 17, 13}},
        {"An1100", "PicB", {2, 1388, 17, 13}},   {"PicHlp", "Pic0", {21, 20, 150, 105}},
        {"Pic0", "blF", {4, 18, 172, 408}},      {"PicB", "Pic0", {0, 0, 300, 1417}},
        {"An1", "blF", {134, 1, 16, 14}},        {"An2", "blF", {153, 1, 16, 14}},
        {"VScroll1", "blF", {181, 229, 8, 151}}, {"Deng", "blF", {181, 13, 7, 35}},
        {"LTs", "PicB", {10, 1403, 155, 13}},
    };
    ASSERT_NO_FATAL_FAILURE(expectPlaces(w(), places));
    EXPECT_EQ(w().geometry(), QRect(MainTopLeft + QPoint(430, -50), QSize(240, 487)));
    // The see-through mask leaves every control that takes the mouse whole.
    for (const QWidget* c :
         std::initializer_list<const QWidget*>{list().Pic0, list().VScroll1, w().An(1), w().An(2)})
        EXPECT_TRUE(QRegion(c->geometry()).subtracted(w().mask()).isEmpty()) << c->objectName().toStdString();
    EXPECT_TRUE(w().PicHlp->isHidden());
    EXPECT_TRUE(WindowDriver::control(w(), QStringLiteral("TextWz0"))->isHidden());
    EXPECT_EQ(w().editedClip(), 0);
    EXPECT_FALSE(w().editorOpen());
    EXPECT_EQ(w().editor(), nullptr);
    EXPECT_EQ(list().LTs->text(), QStringLiteral("已搜藏3个文章，剩余97个"));

    // Every row: one line, 宋体 9 pt, #404040 on white, centred, no frame, the trimmed clipping.
    for (int p = 1; p <= 100; ++p) {
        TextBox* row = w().TextWz(p);
        ASSERT_FALSE(row->isHidden()) << p;
        EXPECT_EQ(row->font().family(), QStringLiteral("宋体")) << p;
        EXPECT_EQ(row->font().pixelSize(), 12) << p;
        EXPECT_EQ(row->palette().color(QPalette::Text), QColor(0x40, 0x40, 0x40)) << p;
        EXPECT_EQ(row->palette().color(QPalette::Base), QColor(Qt::white)) << p;
        EXPECT_EQ(row->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << p;
        EXPECT_FALSE(row->hasFrame()) << p;
        const QString expected = p == 1     ? ClipStore::defaultClipping()
                                 : p == 3   ? QStringLiteral("第三篇")
                                 : p == 100 ? QStringLiteral("最后一篇")
                                            : QString();
        EXPECT_EQ(row->text(), expected) << p;
    }
    // A black frame rests around every row box.
    const QList<QRect>& frames = list().PicB->outlines().resting();
    for (int p = 1; p <= 100; ++p)
        EXPECT_TRUE(frames.contains(w().TextWz(p)->geometry())) << p;
    EXPECT_TRUE(marks().isEmpty());
}

TEST_F(ClippingsWindowTest, AClippingLongerThanItsRowShowsWholeInItsTooltip)
{
    const QString veryLong = QString(QStringLiteral("很长的收藏文章，")).repeated(20);
    seed({{2, LongClipping}, {3, veryLong}, {4, QStringLiteral("短")}});
    load();
    hover(w().TextWz(2));
    EXPECT_EQ(w().TextWz(2)->toolTip(), LongClipping);
    EXPECT_EQ(w().TextWz(2)->cursorPosition(), 0);
    // Past a hundred characters the tooltip wraps: shown as text, lines broken where they must.
    hover(w().TextWz(3));
    EXPECT_TRUE(w().TextWz(3)->toolTip().contains(veryLong)) << w().TextWz(3)->toolTip().toStdString();
    EXPECT_TRUE(Qt::mightBeRichText(w().TextWz(3)->toolTip()));
    hover(w().TextWz(4));
    EXPECT_EQ(w().TextWz(4)->toolTip(), QStringLiteral("复制"));
}

TEST_F(ClippingsWindowTest, HoverMarksOneRowAndTheBackgroundClearsEveryMark)
{
    seed({{2, QStringLiteral("第二篇")}});
    load();
    // A row with text is marked and offers to copy (one too long for its row
    // shows whole instead); an empty one is marked and offers nothing.
    struct Case
    {
        int row;
        const char16_t* tooltip;
    };
    for (const Case c : {Case{2, u"复制"}, Case{5, u""}, Case{1, u"文章、记事本、记事等粘贴此处。"}}) {
        hover(w().TextWz(c.row));
        EXPECT_EQ(w().TextWz(c.row)->toolTip(), QString::fromUtf16(c.tooltip)) << c.row;
        ASSERT_EQ(marks().size(), 1) << c.row;
        EXPECT_EQ(marks().first().first, w().TextWz(c.row)->geometry()) << c.row;
        EXPECT_EQ(marks().first().second, Hover) << c.row;
    }
    // A row hover leaves a lit edit button as it is; the background and the canvas clear both.
    hover(list().An1(4));
    hover(w().TextWz(4));
    EXPECT_FALSE(list().An1B(4)->isHidden());
    QTest::mouseMove(&w(), QPoint(60, 8));
    EXPECT_TRUE(list().An1B(4)->isHidden());
    EXPECT_TRUE(marks().isEmpty());

    // A command's hover clears the list's marks first, then lights the command with its tooltip.
    const char16_t* tooltips[] = {u"", u"帮助", u"退出"};
    for (int i = 1; i <= 2; ++i) {
        hover(w().TextWz(2));
        hover(list().An1(7));
        hover(w().An(i));
        EXPECT_TRUE(marks().isEmpty()) << i;
        EXPECT_TRUE(list().An1B(7)->isHidden()) << i;
        EXPECT_FALSE(w().AnB(i)->isHidden()) << i;
        EXPECT_TRUE(w().AnB(3 - i)->isHidden()) << i;
        EXPECT_EQ(w().An(i)->toolTip(), QString::fromUtf16(tooltips[i])) << i;
    }
}

TEST_F(ClippingsWindowTest, ClickCopiesTheWholeClippingBesideTheRowAsScrolled)
{
    seed({{2, LongClipping}, {40, QStringLiteral("第四十篇")}, {100, QStringLiteral("最后一篇")}});
    load();
    // A clipping wider than its row shows its beginning.
    EXPECT_EQ(w().TextWz(2)->cursorPosition(), 0);
    struct Case
    {
        int row;
        int scroll;
        QString copied;
        int popupTop; // below the window's top
    };
    const Case cases[] = {
        {1, 0, ClipStore::defaultClipping(), 17 + 2},
        {2, 0, LongClipping, 17 + 16}, // wider than the row: all of it, both lines
        {40, 500, QStringLiteral("第四十篇"), 17 + 548 - 500},
        {100, 1009, QStringLiteral("最后一篇"), 17 + 1388 - 1009},
    };
    for (const Case& c : cases) {
        list().VScroll1->setValue(c.scroll);
        clickRow(c.row);
        ASSERT_FALSE(desktop.clipboard.isEmpty()) << c.row;
        EXPECT_EQ(desktop.clipboard.last(), c.copied) << c.row;
        EXPECT_EQ(desktop.secret.last(), false) << c.row;
        // A click copies and nothing else: no selection, the beginning still shown.
        EXPECT_FALSE(w().TextWz(c.row)->hasSelectedText()) << c.row;
        EXPECT_EQ(w().TextWz(c.row)->cursorPosition(), 0) << c.row;
        ASSERT_TRUE(CopyConfirmPopup::isLoaded()) << c.row;
        EXPECT_EQ(CopyConfirmPopup::instance().pos(), w().pos() + QPoint(0, c.popupTop)) << c.row;
        EXPECT_TRUE(CopyConfirmPopup::instance().isVisible()) << c.row;
        CopyConfirmPopup::instance().timer()->tick();
        EXPECT_FALSE(CopyConfirmPopup::isLoaded()) << c.row;
    }

    // An empty row copies nothing and shows no popup.
    list().VScroll1->setValue(0);
    const qsizetype copies = desktop.clipboard.size();
    clickRow(7);
    EXPECT_EQ(desktop.clipboard.size(), copies);
    EXPECT_FALSE(CopyConfirmPopup::isLoaded());
}

TEST_F(ClippingsWindowTest, TextTypedAtARowChangesNothing)
{
    load();
    const QByteArray before = readBytes(path());
    // A row is for reading and copying: it takes no input-method composition.
    EXPECT_FALSE(w().TextWz(5)->inputMethodQuery(Qt::ImEnabled).toBool());
    WindowDriver::type(w().TextWz(5), QStringLiteral("临时的字"));
    WindowDriver::type(w().TextWz(1), QStringLiteral("临时的字"));
    EXPECT_EQ(w().TextWz(5)->text(), QString());
    clickRow(5);
    EXPECT_TRUE(desktop.clipboard.isEmpty());
    clickRow(1);
    ASSERT_FALSE(desktop.clipboard.isEmpty());
    EXPECT_EQ(desktop.clipboard.last(), ClipStore::defaultClipping());
    EXPECT_EQ(w().store().records()[5], QString());
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(list().LTs->text(), QStringLiteral("已搜藏1个文章，剩余99个"));

    // The editor starts from the file, not from the row.
    edit(5);
    ASSERT_NE(w().editor(), nullptr);
    EXPECT_EQ(w().editor()->TextWz->toPlainText(), QString());
}

TEST_F(ClippingsWindowTest, EditButtonOpensTheEditorOnItsClippingAndRests)
{
    seed({{7, QStringLiteral("第七篇\n两行")}});
    load();
    w().commandPressed(1); // the help picture is sliding in
    for (int i = 0; i < 10; ++i)
        w().help().timer()->tick();
    ASSERT_FALSE(w().PicHlp->isHidden());
    list().VScroll1->setValue(40);

    edit(7);
    ClipEditor* editor = w().editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(w().PicHlp->isHidden());
    EXPECT_EQ(w().editedClip(), 7);
    EXPECT_TRUE(w().editorOpen());
    EXPECT_FALSE(w().isEnabled());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->geometry(), QRect(w().pos() + QPoint(20, 40), QSize(318, 357)));
    EXPECT_EQ(editor->TextWz->toPlainText(), QStringLiteral("第七篇\n两行"));
    EXPECT_EQ(editor->LTs->text(), QStringLiteral("正在编辑第<7>号收藏文章"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    EXPECT_TRUE(editor->TextWz->hasFocus());
    // A resting window takes no press: no second editor.
    edit(8);
    EXPECT_EQ(w().editor(), editor);
    EXPECT_EQ(w().editedClip(), 7);
}

TEST_F(ClippingsWindowTest, SavingWritesOnlyThatClippingRefreshesItsRowAndDropsTheEditor)
{
    seed({{4, QStringLiteral("旧的第四篇")}, {9, QStringLiteral("第九篇")}});
    struct Case
    {
        int row;
        std::optional<QString> typed; // none: the box as loaded
        QString shown;                // what the row shows afterwards: the file's trimmed slot
        bool byClose;                 // saved by a close request (Alt+F4) instead of the button
    };
    const Case cases[] = {
        {4, QStringLiteral("  新的第四篇\n第二行  "), QStringLiteral("新的第四篇\n第二行"), false},
        {9, QString(), QString(), true},                                     // emptied
        {12, QStringLiteral("原先空着"), QStringLiteral("原先空着"), false}, // into an empty slot
        {1, std::nullopt, ClipStore::defaultClipping(), true},               // unchanged
    };
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        edit(c.row);
        ClipEditor* editor = w().editor();
        ASSERT_NE(editor, nullptr);
        QPointer<ClipEditor> gone(editor);
        if (c.typed)
            WindowDriver::type(editor->TextWz, *c.typed);
        const QByteArray before = readBytes(path());
        w().commandPressed(1); // help comes down meanwhile; the save puts it away
        if (c.byClose)
            editor->close();
        else
            QTest::mouseClick(editor->ImSave, Qt::LeftButton, {}, QPoint(5, 5));

        EXPECT_TRUE(onlyRoomsChanged(before, readBytes(path()), {{ClipStore::place(c.row).pos, 2000}}));
        EXPECT_EQ(Slot::trim(gbkAt(readBytes(path()), ClipStore::place(c.row).pos, 2000)), c.shown);
        EXPECT_EQ(w().TextWz(c.row)->text(), c.shown);
        EXPECT_TRUE(w().isEnabled());
        EXPECT_FALSE(w().editorOpen());
        EXPECT_EQ(w().editedClip(), 0);
        EXPECT_EQ(w().editor(), nullptr);
        EXPECT_TRUE(w().PicHlp->isHidden());
        EXPECT_FALSE(editor->isVisible());
        settle();
        EXPECT_TRUE(gone.isNull());
        // The count line keeps the count taken at load.
        EXPECT_EQ(list().LTs->text(), QStringLiteral("已搜藏3个文章，剩余97个"));
        // The lamp no longer blinks the row.
        w().lamp().timer()->tick();
        w().lamp().timer()->tick();
        EXPECT_TRUE(list().An1B(c.row)->isHidden());
    }
}

TEST_F(ClippingsWindowTest, FailedSaveKeepsTheEditorOpenAndTellsWhy)
{
    load();
    edit(2);
    ClipEditor* editor = w().editor();
    ASSERT_NE(editor, nullptr);
    WindowDriver::type(editor->TextWz, QString::fromUtf16(u"笑\U0001F600"));
    const QByteArray before = readBytes(path());

    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose);
        if (byClose)
            editor->close();
        else
            QTest::mouseClick(editor->ImSave, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(w().editor(), editor);
        EXPECT_FALSE(w().isEnabled());
        EXPECT_TRUE(w().editorOpen());
        EXPECT_EQ(w().editedClip(), 2);
        QLabel* message = WindowDriver::message(*editor);
        EXPECT_TRUE(message->isVisible());
        EXPECT_TRUE(message->text().contains(QStringLiteral("U+1F600"))) << message->text().toStdString();
        // Readable in full where it stands, inside the editor.
        EXPECT_GE(message->height(), message->heightForWidth(message->width()));
        EXPECT_TRUE(editor->rect().contains(message->geometry()));
        EXPECT_EQ(readBytes(path()), before);
    }

    // Mended, it saves.
    WindowDriver::type(editor->TextWz, QStringLiteral("笑"));
    QTest::mouseClick(editor->ImSave, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w().isEnabled());
    EXPECT_EQ(w().TextWz(2)->text(), QStringLiteral("笑"));
}

TEST_F(ClippingsWindowTest, UnreadableClippingOpensOnTheListsCopyAndNothingIsLost)
{
    seed({{6, QStringLiteral("第六篇")}});
    load();
    // The data directory goes away while the program runs.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    edit(6);
    ClipEditor* editor = w().editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->TextWz->toPlainText(), QStringLiteral("第六篇"));
    QLabel* message = WindowDriver::message(*editor);
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().contains(QStringLiteral("列表"))) << message->text().toStdString();
    EXPECT_TRUE(editor->PicWzTs->isHidden());

    // Nor can it be written: the editor stays and says so.
    QTest::mouseClick(editor->ImSave, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w().editor(), editor);
    EXPECT_TRUE(WindowDriver::message(*editor)->isVisible());

    // With the directory back the save goes through.
    ASSERT_TRUE(QDir().mkpath(dir.path()));
    QTest::mouseClick(editor->ImSave, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w().editor(), nullptr);
    EXPECT_EQ(Slot::trim(gbkAt(readBytes(path()), ClipStore::place(6).pos, 2000)), QStringLiteral("第六篇"));
}

TEST_F(ClippingsWindowTest, UnreadableFileIsToldOverTheList)
{
    // A directory where the file should be.
    ASSERT_TRUE(QDir().mkpath(path()));
    load();
    QLabel* message = WindowDriver::message(w());
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().contains(ClipStore::fileName())) << message->text().toStdString();
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
    EXPECT_TRUE(list().Pic0->geometry().contains(message->geometry()));
    EXPECT_EQ(w().TextWz(1)->text(), QString());
    // A click puts it away.
    QTest::mouseClick(message, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(message->isHidden());
}

TEST_F(ClippingsWindowTest, ExitAndCloseRequestHideTheWindowAndItsHelp)
{
    load();
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose);
        w().show();
        w().commandPressed(1);
        w().help().timer()->tick();
        ASSERT_FALSE(w().PicHlp->isHidden());
        if (byClose)
            w().close();
        else
            WindowDriver::press(w(), 2);
        EXPECT_TRUE(w().isHidden());
        EXPECT_TRUE(w().PicHlp->isHidden());
    }
}
