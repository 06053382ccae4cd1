/*
 * Drives a shown TitleEditor the way a user would, with a temporary data directory and a fake
 * desktop. It checks where the controls sit and the first load, the tooltips, and the test command
 * (An 1) that shows a generated title. It also checks save-and-exit (An 2), recovery when the file
 * cannot be read or written, and marks and messages for boxes that cannot be stored or are too
 * long. The tag number's rendering and the figures line counting distinct titles are checked last.
 * Boxes are reached as LBT(k) and commands as An(n), and text is typed through the input method.
 */
#include "core/RandomSource.h"
#include "core/SlotFile.h"
#include "support/FakeDesktop.h"
#include "support/FigureChecks.h"
#include "support/FileBytes.h"
#include "support/TagEditorChecks.h"
#include "support/TempDataDir.h"
#include "support/WindowDriver.h"
#include "title/TitleEditor.h"
#include "title/TitleStore.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <set>

class TitleWindowTest : public ::testing::Test
{
protected:
    // The fixture's editor is shown at once, so geometry, focus and the figures line behave as on
    // screen. The figures are counted only while the editor shows.
    TitleWindowTest() { w.show(); }

    QString path() const { return dir.file(TitleStore::fileName()); }
    template <class T = QWidget> T* control(const QString& name) { return WindowDriver::control<T>(w, name); }
    QLabel* message() { return WindowDriver::message(w); }
    void press(int command) { WindowDriver::press(w, command); }
    // Box 0 is the tag's name, and boxes 1 to 60 are the phrases.
    void type(int k, const QString& text) { WindowDriver::type(w.LBT(k), text); }
    // Empties the phrase boxes directly rather than by typing, and leaves the name box as loaded.
    void clearPhrases()
    {
        for (int k = 1; k <= 60; ++k)
            w.LBT(k)->clear();
    }
    // The figures' line once the changes in hand are handled.
    QString figures() { return FigureChecks::settled(w.figures()); }

    // dir and desktop are declared before w, so the editor is built after they exist and destroyed
    // before them.
    TempDataDir dir;
    FakeDesktop desktop;
    TitleEditor w;
};

TEST_F(TitleWindowTest, LoadPlacesTheControlsAndLoadsTheCurrentTag)
{
    struct Place
    {
        const char* name;
        QRect rect;
    };
    // Phrase boxes step 155 pixels across between groups and 15 down between rows: row 10 of group
    // 1 sits at 62 + 9 × 15 = 197.
    const Place places[] = {
        {"LBT0", {525, 15, 245, 15}},   // the tag's name
        {"LBT1", {26, 62, 152, 14}},    // set A group 1, first row
        {"LBT10", {26, 197, 152, 14}},  // set A group 1, last row
        {"LBT11", {181, 62, 152, 14}},  // set A group 2
        {"LBT30", {336, 197, 152, 14}}, // set A group 3, last row
        {"LBT31", {512, 62, 152, 14}},  // set B group 1
        {"LBT45", {667, 122, 152, 14}}, // set B group 2, fifth row
        {"LBT60", {822, 197, 152, 14}}, // set B group 3, last row
        {"LBq", {496, 15, 20, 13}},     {"LBTxs", {103, 249, 448, 13}}, {"An1", {568, 244, 132, 24}},
        {"An2", {753, 244, 212, 25}},   {"AnB2", {753, 244, 212, 25}},
    };
    for (const Place& p : places) {
        QWidget* c = control(QString::fromLatin1(p.name));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->geometry(), p.rect) << p.name;
        EXPECT_EQ(c->parentWidget(), &w) << p.name;
    }
    // A 1000 × 283 window centred in 1024 × 768: x = 24 / 2 = 12, and y = 485 / 2 = 242 by integer
    // division.
    EXPECT_EQ(w.geometry(), QRect((1024 - 1000) / 2, (768 - 283) / 2, 1000, 283));
    EXPECT_EQ(w.commandCount(), 2);
    // Only command 2 has its second button shown; AnB2 shares An2's rectangle.
    EXPECT_TRUE(w.AnB(1)->isHidden());

    // The first start created the file and filled the boxes with tag 1.
    ASSERT_TRUE(QFileInfo::exists(path()));
    EXPECT_EQ(w.tag(), 1);
    EXPECT_TRUE(w.tagNames()[1].contains(QStringLiteral("示列")));
    // A separate store rereads the file the editor created, so the boxes are compared with what is
    // on disk.
    TitleStore reread;
    QStringList tag1;
    ASSERT_TRUE(reread.ensureAndLoad().ok());
    ASSERT_TRUE(reread.load(1, tag1).ok());
    for (int k = 0; k <= 60; ++k) {
        EXPECT_FALSE(w.LBT(k)->isHidden()) << k;
        EXPECT_EQ(w.LBT(k)->text(), tag1[k]) << k;
    }
    EXPECT_EQ(w.LBT(0)->text(), w.tagNames()[1]);
    EXPECT_TRUE(w.LBq->text().isEmpty());
    EXPECT_TRUE(w.LBTxs->text().isEmpty());
    EXPECT_TRUE(message()->isHidden());
}

TEST_F(TitleWindowTest, CommandsCarryTheirTooltips)
{
    QTest::mouseMove(w.An(1), QPoint(3, 3));
    // Moving the mouse over each command first, as a user hovering would.
    EXPECT_EQ(w.An(1)->toolTip(), QStringLiteral("调试标题"));
    QTest::mouseMove(w.An(2), QPoint(3, 3));
    EXPECT_EQ(w.An(2)->toolTip(), QStringLiteral("保存并退出"));
    EXPECT_TRUE(w.AnB(1)->isHidden());
    EXPECT_FALSE(w.AnB(2)->isHidden());
}

TEST_F(TitleWindowTest, TestCommandBuildsVaryingTitlesFromTypedPhrases)
{
    ASSERT_TRUE(w.loadTag(3).ok());
    const QByteArray before = readBytes(path());
    clearPhrases();
    type(1, QStringLiteral("春风"));
    type(2, QStringLiteral("秋月"));
    type(11, QStringLiteral("客栈"));
    type(21, QStringLiteral("欢迎您"));
    // Sets the shared random source's state, so the 40 presses draw the same sequence on each run.
    RandomSource::instance().setState(20240601);

    QString reported;
    QObject::connect(&w, &TitleEditor::generated, &w, [&](const QString& title) { reported = title; });
    std::set<QString> titles;
    // clearPhrases empties set B, so only set A can be chosen. Boxes 1 and 2 in group 1, with one
    // phrase each in groups 2 and 3, give 2 × 1 × 1 = 2 titles. Each press must emit generated
    // with the very text shown in LBTxs.
    for (int i = 0; i < 40; ++i) {
        press(1);
        titles.insert(w.LBTxs->text());
        EXPECT_EQ(reported, w.LBTxs->text());
    }
    EXPECT_EQ(titles,
              (std::set<QString>{QStringLiteral("春风客栈欢迎您"), QStringLiteral("秋月客栈欢迎您")}));
    // The test command also writes the tag number into LBq, which a load leaves empty.
    EXPECT_EQ(w.LBq->text(), QStringLiteral("3"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(readBytes(path()), before); // testing saves nothing
}

TEST_F(TitleWindowTest, BoxTooltipIsTheBoxOwnText)
{
    const QString longPhrase = QStringLiteral("一段远远超过二十个字符的标题短语，方框里放不下全部文字");
    // The name box and phrase boxes at both ends. Each tooltip holds the whole typed text, past
    // what the box can show.
    for (int k : {0, 7, 60}) {
        type(k, longPhrase + QString::number(k));
        QTest::mouseMove(w.LBT(k), QPoint(5, 5));
        EXPECT_EQ(w.LBT(k)->toolTip(), longPhrase + QString::number(k)) << k;
    }
}

TEST_F(TitleWindowTest, SaveWritesTheBoxesAndLeaves)
{
    const QString longPhrase =
        QStringLiteral("一二三四五六七八九十").repeated(2) + QStringLiteral("多出的五字");
    // 25 characters: five more than a room keeps.
    ASSERT_EQ(longPhrase.size(), 25);
    type(0, QStringLiteral("新名字"));
    type(5, longPhrase);

    press(2);

    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(message()->isHidden());
    EXPECT_EQ(w.tagNames()[1], QStringLiteral("新名字"));
    EXPECT_EQ(w.LBT(5)->text(), longPhrase.left(20)); // the box shows what the file holds
    TitleStore reread;
    QStringList texts;
    ASSERT_TRUE(reread.ensureAndLoad().ok());
    ASSERT_TRUE(reread.load(1, texts).ok());
    EXPECT_EQ(texts[0], QStringLiteral("新名字"));
    EXPECT_EQ(texts[5], longPhrase.left(20));
    EXPECT_EQ(texts[1], w.LBT(1)->text()); // untouched boxes are written as they were
}

TEST_F(TitleWindowTest, FailedSaveKeepsTheEditorOpenUntilTheDirectoryIsBack)
{
    type(0, QStringLiteral("改过的名字"));
    type(12, QStringLiteral("新短语"));
    // The directory goes away after typing, so the save fails with the edits still in the boxes.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());

    press(2);

    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.LBT(0)->text(), QStringLiteral("改过的名字"));
    EXPECT_EQ(w.LBT(12)->text(), QStringLiteral("新短语"));
    ASSERT_FALSE(message()->isHidden());
    EXPECT_TRUE(message()->text().contains(TitleStore::fileName())) << message()->text().toStdString();
    // The message's tooltip repeats its text in full.
    EXPECT_EQ(message()->toolTip(), message()->text());

    // Recreating only the directory is enough: the retried save writes the file, and tag 1's slot
    // 12 is then read from it.
    ASSERT_TRUE(QDir().mkpath(dir.path()));
    press(2);

    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(message()->isHidden());
    EXPECT_EQ(w.tagNames()[1], QStringLiteral("改过的名字"));
    EXPECT_EQ(gbkAt(readBytes(path()), TitleStore::place(1, 12).pos, 40).trimmed(), QStringLiteral("新短语"));
}

TEST_F(TitleWindowTest, FailedLoadKeepsTheBoxesAndShowsWhy)
{
    const QByteArray bytes = readBytes(path());
    type(3, QStringLiteral("还没保存"));
    ASSERT_TRUE(QFile::remove(path()));

    // A failed load of tag 2 leaves the unsaved typing in place.
    EXPECT_FALSE(w.loadTag(2).ok());
    EXPECT_EQ(w.LBT(3)->text(), QStringLiteral("还没保存"));
    ASSERT_FALSE(message()->isHidden());
    EXPECT_TRUE(message()->text().contains(TitleStore::fileName()));
    EXPECT_EQ(message()->toolTip(), message()->text());

    writeBytes(path(), bytes);
    // Once the file is back, the same load succeeds and clears the message.
    EXPECT_TRUE(w.loadTag(2).ok());
    EXPECT_EQ(w.LBT(0)->text(), w.tagNames()[2]);
    EXPECT_TRUE(message()->isHidden());
}

TEST_F(TitleWindowTest, SaveAfterAFailedLoadRereadsTheTagInsteadOfOverwritingIt)
{
    const QByteArray bytes = readBytes(path());
    const QString tag1Name = w.LBT(0)->text();
    ASSERT_TRUE(QFile::remove(path()));
    // The load of tag 5 fails, but the boxes still hold tag 1.
    ASSERT_FALSE(w.loadTag(5).ok());
    ASSERT_EQ(w.LBT(0)->text(), tag1Name); // the boxes still hold tag 1
    writeBytes(path(), bytes);

    press(2); // tag 1's texts must not land in tag 5

    // Instead of writing tag 1's texts into tag 5, the save reads tag 5 into the boxes; its
    // default name appears and a message stays shown. The file is not written.
    EXPECT_EQ(readBytes(path()), bytes);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.LBT(0)->text(), QStringLiteral("添加-5"));
    EXPECT_FALSE(message()->isHidden());

    type(1, QStringLiteral("第五个标签"));
    // With tag 5 really in the boxes, the save goes through and writes slot 1 of tag 5. Tag 1's
    // name stays where it was.
    press(2);
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(gbkAt(readBytes(path()), TitleStore::place(5, 1).pos, 40).trimmed(),
              QStringLiteral("第五个标签"));
    EXPECT_EQ(gbkAt(readBytes(path()), TitleStore::place(1, 0).pos, 40).trimmed(), tag1Name);
}

TEST_F(TitleWindowTest, ABoxThatCannotBeStoredIsNamedFocusedAndMarkedAndNothingIsSaved)
{
    struct Case
    {
        int k;
        QString typed;
        const char16_t* name; // null: the character lies past the 20 kept, so the save goes through
    };
    const QString twenty = QStringLiteral("一二三四五六七八九十").repeated(2);
    // Each case gives the label the message uses for the box. Groups and rows count from 1, so box
    // 15 is set A, group 2, row 5, and box 60 is set B, group 3, row 10.
    const Case cases[] = {
        {0, QStringLiteral("名字😀"), u"标签名称"},
        {15, QStringLiteral("短语😀后面"), u"第一独立标题·词组二·第5行"},
        {31, QStringLiteral("\u0E01"), u"第二独立标题·词组一·第1行"}, // nor has Thai
        {60, QStringLiteral("😀"), u"第二独立标题·词组三·第10行"},
        {33, twenty + QStringLiteral("😀"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        // A successful save hides the editor, so each case shows it again and reloads tag 1.
        w.show();
        ASSERT_TRUE(w.loadTag(1).ok());
        const QByteArray before = readBytes(path());
        type(c.k, c.typed);

        press(2);

        if (!c.name) {
            EXPECT_TRUE(w.isHidden());
            EXPECT_EQ(w.markOf(c.k), BoxMarks::Mark::None);
            EXPECT_EQ(w.LBT(c.k)->text(), twenty);
            continue;
        }
        const QString name = QString::fromUtf16(c.name);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(readBytes(path()) == before); // nothing written
        ASSERT_FALSE(message()->isHidden());
        EXPECT_TRUE(message()->text().contains(name)) << message()->text().toStdString();
        // The message quotes the first character in the typed text that cannot be stored.
        EXPECT_TRUE(message()->text().contains(Slot::firstUnstorable(c.typed)))
            << message()->text().toStdString();
        EXPECT_EQ(w.focusWidget(), w.LBT(c.k));
        EXPECT_EQ(w.markOf(c.k), BoxMarks::Mark::Unstorable);
        const auto mark = qMakePair(w.LBT(c.k)->geometry(), BoxMarks::frameColor(BoxMarks::Mark::Unstorable));
        // Exactly one outline, around the marked box in the unstorable colour, and the box's
        // background changes as well.
        EXPECT_EQ(w.outlines().marks(), QList{mark});
        EXPECT_EQ(w.LBT(c.k)->palette().color(QPalette::Base),
                  BoxMarks::backgroundColor(BoxMarks::Mark::Unstorable));

        // Still wrong after an edit: the mark and the message stay.
        type(c.k, c.typed + QStringLiteral("又"));
        // Appending keeps the bad character, so the mark stays.
        EXPECT_EQ(w.markOf(c.k), BoxMarks::Mark::Unstorable);
        EXPECT_FALSE(message()->isHidden());
        // Put right: mark and message go, and the save goes through.
        type(c.k, QStringLiteral("改好了"));
        // Storable text clears the mark and the outline, and restores a white background.
        EXPECT_EQ(w.markOf(c.k), BoxMarks::Mark::None);
        EXPECT_TRUE(w.outlines().marks().isEmpty());
        EXPECT_EQ(w.LBT(c.k)->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_TRUE(message()->isHidden());
        press(2);
        EXPECT_TRUE(w.isHidden());
        EXPECT_EQ(gbkAt(readBytes(path()), TitleStore::place(1, c.k).pos, 40).trimmed(),
                  QStringLiteral("改好了"));
    }
}

TEST_F(TitleWindowTest, ABoxLongerThanItsSlotIsMarkedWhileItIsAndTheSaveShowsWhatWasKept)
{
    const QString thirty = QStringLiteral("一二三四五六七八九十").repeated(3);
    struct Case
    {
        int k;
        const char16_t* name;
    };
    const Case cases[] = {
        {0, u"标签名称"}, {12, u"第一独立标题·词组二·第2行"}, {57, u"第二独立标题·词组三·第7行"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        w.show();
        ASSERT_TRUE(w.loadTag(1).ok());
        clearPhrases();

        // Typing 25 characters marks the box at once, before any save. The message gives the count
        // and the 20 that a save keeps.
        type(c.k, thirty.left(25));
        EXPECT_EQ(w.markOf(c.k), BoxMarks::Mark::TooLong);
        EXPECT_EQ(w.outlines().marks(),
                  QList{qMakePair(w.LBT(c.k)->geometry(), BoxMarks::frameColor(BoxMarks::Mark::TooLong))});
        ASSERT_FALSE(message()->isHidden());
        EXPECT_EQ(message()->text(),
                  QString::fromUtf16(c.name) + QStringLiteral("有25个字，保存时只保留前20个字"));
        // Exactly 20 characters fit.
        type(c.k, thirty.left(20)); // fits: no mark, no message
        EXPECT_EQ(w.markOf(c.k), BoxMarks::Mark::None);
        EXPECT_TRUE(w.outlines().marks().isEmpty());
        EXPECT_TRUE(message()->isHidden());

        type(c.k, thirty);
        // The message follows the current length: now 30.
        EXPECT_EQ(message()->text(),
                  QString::fromUtf16(c.name) + QStringLiteral("有30个字，保存时只保留前20个字"));
        press(2);

        // The box shows what the file holds, and titles are built from it.
        ASSERT_TRUE(w.isHidden());
        EXPECT_EQ(w.LBT(c.k)->text(), thirty.left(20));
        EXPECT_EQ(w.markOf(c.k), BoxMarks::Mark::None);
        EXPECT_TRUE(message()->isHidden());
        EXPECT_EQ(gbkAt(readBytes(path()), TitleStore::place(1, c.k).pos, 40).trimmed(), thirty.left(20));
        // Only box c.k is filled. The name box then gives the empty title, and a phrase box gives
        // its own 20 kept characters.
        EXPECT_EQ(w.generateTitle(), c.k == 0 ? QString() : thirty.left(20));
        if (c.k == 0) {
            EXPECT_EQ(w.tagNames()[1], thirty.left(20));
        }
    }
}

TEST_F(TitleWindowTest, TheTagNumberFitsItsFieldUpToThreeDigits)
{
    // Tag numbers of one, two and three digits, at both ends of each width.
    for (int tag : {1, 9, 10, 57, 99, 100}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(w.loadTag(tag).ok());
        // Pressing the test command puts the tag number into LBq.
        press(1);
        ASSERT_EQ(w.LBq->text(), QString::number(tag));
        EXPECT_EQ(w.LBq->geometry(), QRect(496, 15, 20, 13)); // nothing moves to make room
        // Drawn as the label draws it, but with room to spare: no ink may
        // fall outside the label's 20 x 13 pixels.
        QImage room(80, 39, QImage::Format_RGB32);
        room.fill(Qt::white);
        {
            QPainter p(&room);
            p.setFont(w.LBq->font());
            p.setPen(Qt::black);
            // TextDontClip on a larger white image lets any ink that overflows the label's 20 × 13
            // rectangle land where it can be found.
            p.drawText(QRect(0, 13, 20, 13), int(w.LBq->alignment()) | Qt::TextDontClip, w.LBq->text());
        }
        // Bounding box of every pixel darker than gray 160, which is dark enough to count as
        // visible ink.
        QRect ink;
        for (int y = 0; y < room.height(); ++y)
            for (int x = 0; x < room.width(); ++x)
                if (qGray(room.pixel(x, y)) < 160)
                    ink |= QRect(x, y, 1, 1);
        // A valid rectangle means something was drawn at all.
        ASSERT_TRUE(ink.isValid());
        EXPECT_TRUE(QRect(0, 13, 20, 13).contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        EXPECT_GE(w.LBq->font().pixelSize(), 11); // still the field's size, not a squeezed one
    }
}

TEST_F(TitleWindowTest, TheFiguresLineTellsHowManyTitlesTheBoxesGiveAsTheyAreTyped)
{
    struct Case
    {
        int tag;
        int k; // the box typed into, -1 for none
        const char16_t* typed;
        const char16_t* line;
        const char* why;
    };
    const Case cases[] = {
        {1, -1, u"", u"本标签可生成 21 种不同的标题", "as opened: set A 3 x 3, set B 3 x 4"},
        {1, 4, u"住店首选", u"本标签可生成 24 种不同的标题", "a new phrase in set A group 1: 4 x 3 + 12"},
        {1, 34, u"古城新店", u"本标签可生成 25 种不同的标题", "a new phrase in set B group 1: 9 + 4 x 4"},
        {1, 4, u"背包旅行的朋友", u"本标签可生成 21 种不同的标题", "a copy of box 1 counts once"},
        {1, 2, u"", u"本标签可生成 18 种不同的标题", "a phrase taken away: 2 x 3 + 12"},
        {1, 0, u"新名字", u"本标签可生成 21 种不同的标题", "the name takes no part"},
        {2, -1, u"", u"本标签可生成 108 种不同的标题", "another tag: 6 x 3 x 5 + 6 x 3"},
        {4, -1, u"", u"本标签还没有标题词组", "a blank tag"},
        {4, 1, u"第一个词组", u"本标签可生成 1 种不同的标题", "its first phrase"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(w.loadTag(c.tag).ok());
        std::function<void()> typing;
        if (c.k >= 0)
            typing = [&] { type(c.k, QString::fromUtf16(c.typed)); };
        // With no box to type into, typing stays empty and only the line as loaded is checked.
        FigureChecks::expectAfterTyping(w.figures(), typing, QString::fromUtf16(c.line));
    }
}

TEST_F(TitleWindowTest, AfterASaveTheFiguresAreThoseOfWhatTheFileHolds)
{
    const QString twenty = QStringLiteral("一二三四五六七八九十").repeated(2);
    type(4, twenty + QStringLiteral("甲"));
    type(5, twenty + QStringLiteral("乙"));
    EXPECT_EQ(figures(), QStringLiteral("本标签可生成 27 种不同的标题")); // 5 x 3 + 12

    ASSERT_TRUE(w.save().ok()); // both phrases cut to the same 20 characters

    // After the save both boxes hold the same 20 characters, so group 1 has four distinct phrases:
    // 4 × 3 + 12 = 24.
    EXPECT_EQ(figures(), QStringLiteral("本标签可生成 24 种不同的标题"));
    EXPECT_FALSE(w.figures()->isHidden());
}

TEST_F(TitleWindowTest, AMessageHidesTheFiguresAndTheyComeBackCurrentWhenItClears)
{
    const QByteArray bytes = readBytes(path());
    const FigureChecks::Telling ways[] = {
        {"a phrase too long for its slot",
         [&] { type(4, QStringLiteral("一二三四五六七八九十").repeated(3)); },
         [&] { type(4, QStringLiteral("住店首选")); }, u"本标签可生成 24 种不同的标题"},
        {"a file that cannot be read",
         [&] {
             ASSERT_TRUE(QFile::remove(path()));
             // Made inside the check, so the failed load happens while the figures are watched.
             EXPECT_FALSE(w.loadTag(2).ok());
         },
         [&] {
             writeBytes(path(), bytes);
             EXPECT_TRUE(w.loadTag(2).ok());
         },
         u"本标签可生成 108 种不同的标题"},
    };
    for (const FigureChecks::Telling& way : ways) {
        SCOPED_TRACE(way.what);
        // Each way starts from tag 1 as opened, 21 titles.
        ASSERT_TRUE(w.loadTag(1).ok());
        ASSERT_EQ(figures(), QStringLiteral("本标签可生成 21 种不同的标题"));

        ASSERT_NO_FATAL_FAILURE(FigureChecks::expectHiddenWhileTold(w.figures(), message(), way));
    }
}

TEST_F(TitleWindowTest, TheFiguresAreCountedOnlyWhileTheEditorShows)
{
    // A second editor that the fixture never shows. The figures it has counted are checked before
    // and after it is shown, using tags 2 and 3 (108 and 240 titles).
    TitleEditor editor;
    FigureChecks::expectCountedOnlyWhileShown(
        editor, [&](int tag) { return editor.loadTag(tag); }, [&] { editor.generateTitle(); },
        {.first = 2,
         .firstLine = QStringLiteral("本标签可生成 108 种不同的标题"),
         .next = 3,
         .nextLine = QStringLiteral("本标签可生成 240 种不同的标题")});
}

TEST_F(TitleWindowTest, TheFiguresLineCoversNoControlAndTheWidestFiguresFit)
{
    // Ten different phrases in every group: the most titles a tag can give.
    for (int k = 1; k <= 60; ++k)
        type(k, QStringLiteral("词组%1，").arg(k));
    // Ten distinct phrases in each group give 10 × 10 × 10 per set, so 1000 + 1000 = 2000. The
    // line shows this with a thousands separator, which makes it its widest text.
    ASSERT_EQ(figures(), QStringLiteral("本标签可生成 2,000 种不同的标题"));
    FigureChecks::expectLineClearOfControls(w, w.figures(), message());
}

TEST(TitleEditor, AnEditorWhoseTagNeverLoadedSavesNothing)
{
    // An editor whose tag was never loaded must not write the title file. Its message says the
    // boxes do not hold tag 1's titles.
    TagEditorChecks::expectNeverLoadedEditorSavesNothing<TitleEditor>(
        TitleStore::fileName(), 0, QStringLiteral("编辑框里不是标签 1 的标题"));
}
