/*
 * Drives ArticleEditor, which shows one tag's 120 wordings as edit boxes, through its commands,
 * file failures and figures line. The fixture declares dir and desktop before w, so both exist
 * while the editor is built; the editor opens or creates the store file and places itself as it
 * starts. Tests type into boxes and press commands through WindowDriver. They then check the
 * boxes, the message line, box marks and the file's bytes, read at the positions
 * ArticleStore::place gives. Command 1 opens the test panel, 2 saves and leaves, 3 shows help, 4
 * generates an article in the panel and 5 closes it.
 */
#include "article/ArticleEditor.h"
#include "article/ArticleStore.h"
#include "core/RandomSource.h"
#include "core/SlotFile.h"
#include "support/ControlPlaces.h"
#include "support/FakeDesktop.h"
#include "support/FigureChecks.h"
#include "support/FileBytes.h"
#include "support/TagEditorChecks.h"
#include "support/TempDataDir.h"
#include "support/WindowDriver.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

// The wording that sentence 3 of the first sample tag has twice.
constexpr const char16_t* Inn3 = u"客栈共有二十间客房，有标准间、大床房和家庭房，可满足不同需要。";

} // namespace

class ArticleWindowTest : public ::testing::Test
{
protected:
    // Showing the window here lets hover, focus and visibility checks work from each test's first
    // line.
    ArticleWindowTest() { w.show(); }

    QString path() const { return dir.file(ArticleStore::fileName()); }
    template <class T = QWidget> T* control(const QString& name) { return WindowDriver::control<T>(w, name); }
    QLabel* message() { return WindowDriver::message(w); }
    void press(int command) { WindowDriver::press(w, command); }
    void type(int k, const QString& text) { WindowDriver::type(w.Lwz(k), text); }
    // The figures' line once the changes in hand are handled.
    QString figures() { return FigureChecks::settled(w.figures()); }
    // The wording stored in slot k of tag p, trimmed.
    QString stored(int p, int k) const
    {
        // Reads the file afresh on each call, so it reports what the last save wrote, not what the
        // boxes show.
        return Slot::trim(gbkAt(readBytes(path()), ArticleStore::place(p, k).pos, 100).left(50));
    }

    // Members are built in declaration order, so the data directory and fake desktop are ready
    // before the editor starts.
    TempDataDir dir;
    FakeDesktop desktop;
    ArticleEditor w;
};

TEST_F(ArticleWindowTest, LoadPlacesTheControlsAndLoadsTheCurrentTag)
{
    // Each entry gives a name, a parent and a geometry. Boxes stand in rows 15 pixels apart from y
    // 65, one column per wording, 321 apart from x 20. Lwz97, sentence 17's third wording, sits at
    // x 20 + 2 × 321 = 662 and y 65 + 16 × 15 = 305.
    const ControlPlace places[] = {
        {"Lwz1", "Wz", {20, 65, 305, 14}},       // sentence 1, first wording
        {"Lwz40", "Wz", {20, 650, 305, 14}},     // sentence 40, first wording
        {"Lwz41", "Wz", {341, 65, 305, 14}},     // sentence 1, second wording
        {"Lwz97", "Wz", {662, 305, 305, 14}},    // sentence 17, third wording
        {"Lwz120", "Wz", {662, 650, 305, 14}},   // sentence 40, third wording
        {"PicEDIT", "Wz", {600, 310, 318, 357}}, // the test panel
        {"TEdit", "PicEDIT", {11, 11, 296, 305}}, {"PicHlp", "Wz", {670, 47, 299, 266}},
        {"An1", "Wz", {413, 10, 115, 25}},        {"An2", "Wz", {670, 10, 213, 25}},
        {"An3", "Wz", {913, 10, 53, 25}},         {"An4", "PicEDIT", {41, 325, 132, 24}},
        {"AnB5", "PicEDIT", {247, 325, 52, 25}},
    };
    ASSERT_NO_FATAL_FAILURE(expectPlaces(w, places));
    // The 988 by 686 window is centred on a 1024 by 768 desktop, at (18, 41).
    EXPECT_EQ(w.geometry(), QRect((1024 - 988) / 2, (768 - 686) / 2, 988, 686));
    EXPECT_EQ(w.commandCount(), 5);
    // Lwz0 exists but is hidden; the boxes in use count from 1.
    EXPECT_TRUE(control(QStringLiteral("Lwz0"))->isHidden());
    EXPECT_TRUE(w.PicEDIT->isHidden());
    EXPECT_TRUE(w.PicHlp->isHidden());
    EXPECT_TRUE(w.TEdit->toPlainText().isEmpty());

    // The first start created the file and filled the boxes with tag 1.
    ASSERT_TRUE(QFileInfo::exists(path()));
    EXPECT_EQ(w.tag(), 1);
    for (int k = 1; k <= 120; ++k) {
        EXPECT_FALSE(w.Lwz(k)->isHidden()) << k;
        // Each box shows its trimmed slot, matching both the editor's own stored copy and the
        // file.
        EXPECT_EQ(w.Lwz(k)->text(), Slot::trim(w.storedSlots()[k])) << k;
        EXPECT_EQ(w.Lwz(k)->text(), stored(1, k)) << k;
    }
    EXPECT_FALSE(w.Lwz(1)->text().isEmpty());
    EXPECT_TRUE(message()->isHidden());
}

TEST_F(ArticleWindowTest, CommandsCarryTheirTooltips)
{
    press(1); // the panel's own commands need the panel shown
    // Index 0 is empty so tooltips[i] lines up with command i: test the article, save and leave,
    // help, start testing, close.
    const QString tooltips[] = {QString(),
                                QStringLiteral("调试文章"),
                                QStringLiteral("保存并退出"),
                                QStringLiteral("帮助"),
                                QStringLiteral("点击开始调试"),
                                QStringLiteral("关闭")};
    for (int i = 1; i <= 5; ++i) {
        // Hovering command i must give its tooltip and show AnB(i).
        QTest::mouseMove(w.An(i), QPoint(3, 3));
        EXPECT_EQ(w.An(i)->toolTip(), tooltips[i]) << i;
        EXPECT_FALSE(w.AnB(i)->isHidden()) << i;
    }
    // Moving onto the panel's background puts the light out.
    QTest::mouseMove(w.PicEDIT, QPoint(5, 340));
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(w.AnB(i)->isHidden()) << i;
}

TEST_F(ArticleWindowTest, TestPanelPreviewsTypedWordingsWithoutSaving)
{
    // The file must still match these bytes after 40 test runs.
    const QByteArray before = readBytes(path());
    // With every box cleared, only sentence 1 (slots 1 and 41) and sentence 2 (slot 2) have text,
    // so just two articles are possible.
    for (int k = 1; k <= 120; ++k)
        w.Lwz(k)->clear();
    type(1, QStringLiteral("住店选我们。"));
    type(41, QStringLiteral("出门在外，住得舒心。"));
    type(2, QStringLiteral("电话随时可订。"));
    // A fixed seed makes the 40 draws the same on every run, so both of sentence 1's wordings
    // surely come up.
    RandomSource::instance().setState(424242);

    press(1);
    EXPECT_FALSE(w.PicEDIT->isHidden());
    QString reported;
    // Each generation is also sent through the generated signal, with the text the panel shows.
    QObject::connect(&w, &ArticleEditor::generated, &w, [&](const QString& article) { reported = article; });
    std::set<QString> previews;
    for (int i = 0; i < 40; ++i) {
        press(4);
        previews.insert(w.TEdit->toPlainText());
        EXPECT_EQ(reported, w.TEdit->toPlainText());
    }
    EXPECT_EQ(previews, (std::set<QString>{QStringLiteral("住店选我们。电话随时可订。"),
                                           QStringLiteral("出门在外，住得舒心。电话随时可订。")}));
    EXPECT_EQ(readBytes(path()), before); // testing saves nothing

    // Command 5 closes only the panel; the editor stays open.
    press(5);
    EXPECT_TRUE(w.PicEDIT->isHidden());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(ArticleWindowTest, HelpPictureShowsAtOnceAndHidesOnPressOrGeneration)
{
    const std::pair<const char*, std::function<void()>> hiders[] = {
        {"press on the picture", [&] { QTest::mousePress(w.PicHlp, Qt::LeftButton, {}, QPoint(100, 100)); }},
        {"test command", [&] { press(1); }},
        {"generation from outside", [&] { w.generateArticle(); }},
    };
    for (const auto& [how, hide] : hiders) {
        // The picture shows at its final place at once, and a second press leaves it shown rather
        // than hiding it.
        press(3);
        EXPECT_FALSE(w.PicHlp->isHidden()) << how;
        EXPECT_EQ(w.PicHlp->geometry(), QRect(670, 47, 299, 266)) << how; // no slide
        press(3);                                                         // a second press leaves it shown
        EXPECT_FALSE(w.PicHlp->isHidden()) << how;
        hide();
        EXPECT_TRUE(w.PicHlp->isHidden()) << how;
    }
}

TEST_F(ArticleWindowTest, BoxTooltipIsTheStoredWordingNotTheTypedOne)
{
    const QString storedBefore = w.storedSlots()[7];
    EXPECT_EQ(storedBefore.size(), 50); // blank-padded
    ASSERT_EQ(storedBefore.size(), 50);
    // 56 characters: the ten-character phrase five times, then six that do not fit.
    const QString typed = QStringLiteral("新写的说法，十个字。").repeated(5) + QStringLiteral("存不下的尾巴");
    ASSERT_EQ(typed.size(), 56);
    type(7, typed);
    QTest::mouseMove(w.Lwz(7), QPoint(5, 5));
    // Before saving, the tooltip shows the slot as stored, 50 characters with padding, not the
    // typed text.
    EXPECT_EQ(w.Lwz(7)->toolTip(), storedBefore);

    // Saving hides the window; shown again, the box and tooltip hold the file's text, cut to 50.
    press(2);
    ASSERT_TRUE(w.isHidden());
    w.show();
    QTest::mouseMove(w.Lwz(7), QPoint(6, 5));
    EXPECT_EQ(w.Lwz(7)->toolTip(), typed.left(50));
    EXPECT_EQ(w.Lwz(7)->text(), typed.left(50)); // the box shows what the file holds
}

TEST_F(ArticleWindowTest, SaveWritesTheTagAndLeavesWithThePanelHidden)
{
    // The panel is opened first so the check covers leaving with it hidden.
    press(1);
    type(120, QStringLiteral("最后一句。"));
    // Emptying slot 1 checks that an empty box is written as empty.
    type(1, QString());

    press(2);

    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(w.PicEDIT->isHidden());
    EXPECT_TRUE(message()->isHidden());
    EXPECT_EQ(stored(1, 120), QStringLiteral("最后一句。"));
    EXPECT_EQ(stored(1, 1), QString());
    EXPECT_EQ(stored(1, 2), w.Lwz(2)->text()); // untouched boxes are written as they were
}

TEST_F(ArticleWindowTest, FailedSaveKeepsTheEditorOpenUntilTheProblemIsFixed)
{
    struct Case
    {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> fixIt;
        QString inMessage;
    };
    const Case cases[] = {
        {"data directory removed", [this] { QDir(dir.path()).removeRecursively(); },
         [this] { QDir().mkpath(dir.path()); }, ArticleStore::fileName()},
        // GBK has no form for the emoji: the store refuses rather than write "?".
        {"character GBK cannot hold", [this] { type(5, QStringLiteral("笑😀")); },
         [this] { type(5, QStringLiteral("笑")); }, QStringLiteral("第5句的第一种说法")},
    };
    for (const Case& c : cases) {
        // Each round starts from blank tag 4, shown with the panel open and slot 3 typed, so the
        // failing save has an unsaved change to keep.
        ASSERT_TRUE(w.loadTag(4).ok()) << c.name;
        w.show();
        press(1); // the panel stays as it was while the editor stays open
        type(3, QStringLiteral("新写的第三句。"));
        c.breakIt();

        press(2);

        EXPECT_TRUE(w.isVisible()) << c.name;
        EXPECT_FALSE(w.PicEDIT->isHidden()) << c.name;
        EXPECT_EQ(w.Lwz(3)->text(), QStringLiteral("新写的第三句。")) << c.name;
        ASSERT_FALSE(message()->isHidden()) << c.name;
        EXPECT_TRUE(message()->text().contains(c.inMessage))
            << c.name << ": " << message()->text().toStdString();
        // In full: the lines the panel broke it into give the whole message.
        EXPECT_EQ(message()->toolTip(), message()->text().remove(QLatin1Char('\n'))) << c.name;

        // With the cause put right, the same command must save, close the editor, clear the
        // message and write slot 3 of tag 4.
        c.fixIt();
        press(2);

        EXPECT_TRUE(w.isHidden()) << c.name;
        EXPECT_TRUE(message()->isHidden()) << c.name;
        EXPECT_EQ(stored(4, 3), QStringLiteral("新写的第三句。")) << c.name;
    }
}

TEST_F(ArticleWindowTest, FailedLoadKeepsTheBoxesAndShowsWhy)
{
    const QByteArray bytes = readBytes(path());
    type(3, QStringLiteral("还没保存"));
    // Removing the file makes the next load fail.
    ASSERT_TRUE(QFile::remove(path()));

    EXPECT_FALSE(w.loadTag(2).ok());
    EXPECT_EQ(w.Lwz(3)->text(), QStringLiteral("还没保存"));
    ASSERT_FALSE(message()->isHidden());
    EXPECT_TRUE(message()->text().contains(ArticleStore::fileName()));
    // Here the tooltip equals the text exactly, with no line breaks inserted.
    EXPECT_EQ(message()->toolTip(), message()->text());

    // With the bytes restored, loading tag 2 replaces the boxes and clears the message.
    writeBytes(path(), bytes);
    EXPECT_TRUE(w.loadTag(2).ok());
    EXPECT_EQ(w.Lwz(3)->text(), stored(2, 3));
    EXPECT_TRUE(message()->isHidden());
}

TEST_F(ArticleWindowTest, SaveAfterAFailedLoadRereadsTheTagInsteadOfOverwritingIt)
{
    const QByteArray bytes = readBytes(path());
    const QString tag1First = w.Lwz(1)->text();
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_FALSE(w.loadTag(6).ok());
    ASSERT_EQ(w.Lwz(1)->text(), tag1First); // the boxes still hold tag 1
    // holdsTag is false: the boxes no longer belong to the tag the editor is on.
    EXPECT_FALSE(w.holdsTag());
    writeBytes(path(), bytes);

    // Saved straight away, the boxes are refused: they would overwrite tag 6 with tag 1.
    const StoreResult refused = w.save();
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains(QStringLiteral("编辑框里是标签 1 的文章，不是当前的标签 6")))
        << refused.message().toStdString();
    EXPECT_EQ(readBytes(path()), bytes);

    // The save command rereads tag 6 instead of writing. The editor stays open with tag 6's blank
    // boxes and a message.
    press(2);

    EXPECT_EQ(readBytes(path()), bytes);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Lwz(1)->text(), QString()); // tag 6 is blank
    EXPECT_FALSE(message()->isHidden());

    // Now the boxes hold tag 6, so the save writes tag 6 and tag 1 keeps its first wording.
    type(1, QStringLiteral("第六个标签的第一句。"));
    press(2);
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(stored(6, 1), QStringLiteral("第六个标签的第一句。"));
    EXPECT_EQ(stored(1, 1), tag1First);
}

TEST_F(ArticleWindowTest, ABoxThatCannotBeStoredIsNamedFocusedAndMarkedAndNothingIsSaved)
{
    const QString fifty = QStringLiteral("一二三四五六七八九十").repeated(5);
    struct Case
    {
        int k;
        QString typed;
        const char16_t* name; // null: the character lies past the 50 kept, so the save goes through
    };
    // Slot 52 is sentence 12's second wording and slot 120 sentence 40's third. For slot 77 the
    // emoji follows the 50 kept characters, so the save passes and stores just the fifty.
    const Case cases[] = {
        {1, QStringLiteral("😀开头"), u"第1句的第一种说法"},
        {52, QStringLiteral("第二种说法里有😀"), u"第12句的第二种说法"},
        {120, QStringLiteral("\u0E01"), u"第40句的第三种说法"},
        {77, fifty + QStringLiteral("😀"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        // A passing save hides the window, so each case shows it again and reloads tag 1.
        w.show();
        ASSERT_TRUE(w.loadTag(1).ok());
        const QByteArray before = readBytes(path());
        type(c.k, c.typed);

        press(2);

        if (!c.name) {
            EXPECT_TRUE(w.isHidden());
            EXPECT_EQ(stored(1, c.k), fifty);
            continue;
        }
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(readBytes(path()) == before); // nothing written
        ASSERT_FALSE(message()->isHidden());
        EXPECT_TRUE(message()->text().contains(QString::fromUtf16(c.name)))
            << message()->text().toStdString();
        EXPECT_TRUE(message()->text().contains(Slot::firstUnstorable(c.typed)));
        // The box that cannot be stored gets the focus and the only mark, drawn as an outline at
        // its geometry and as its background colour.
        EXPECT_EQ(w.focusWidget(), w.Lwz(c.k));
        EXPECT_EQ(w.markOf(c.k), BoxMarks::Mark::Unstorable);
        EXPECT_EQ(w.outlines().marks(),
                  QList{qMakePair(w.Lwz(c.k)->geometry(), BoxMarks::frameColor(BoxMarks::Mark::Unstorable))});
        EXPECT_EQ(w.Lwz(c.k)->palette().color(QPalette::Base),
                  BoxMarks::backgroundColor(BoxMarks::Mark::Unstorable));

        // Typing a storable text clears the mark, outline, colour and message at once, before any
        // save.
        type(c.k, QStringLiteral("改好了。"));
        EXPECT_EQ(w.markOf(c.k), BoxMarks::Mark::None);
        EXPECT_TRUE(w.outlines().marks().isEmpty());
        EXPECT_EQ(w.Lwz(c.k)->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_TRUE(message()->isHidden());
        press(2);
        EXPECT_TRUE(w.isHidden());
        EXPECT_EQ(stored(1, c.k), QStringLiteral("改好了。"));
    }
}

TEST_F(ArticleWindowTest, AWordingLongerThanItsSlotIsMarkedWhileItIsAndTheSaveShowsWhatWasKept)
{
    const QString fiftyThree = QStringLiteral("一二三四五六七八九十").repeated(5) + QStringLiteral("多三字");
    for (int k = 1; k <= 120; ++k)
        w.Lwz(k)->clear();
    // Two boxes too long: each is marked, the line speaks of the one being typed,
    // then of the other one once that is put right.
    type(52, fiftyThree);
    type(3, fiftyThree.left(51));
    EXPECT_EQ(w.markOf(52), BoxMarks::Mark::TooLong);
    EXPECT_EQ(w.markOf(3), BoxMarks::Mark::TooLong);
    EXPECT_EQ(message()->text(), QStringLiteral("第3句的第一种说法有51个字，保存时只保留前50个字"));
    // Cut to exactly 50, slot 3 loses its mark, and the line turns to slot 52, which has 53
    // characters.
    type(3, fiftyThree.left(50));
    EXPECT_EQ(w.markOf(3), BoxMarks::Mark::None);
    EXPECT_EQ(message()->text(), QStringLiteral("第12句的第二种说法有53个字，保存时只保留前50个字"));
    EXPECT_EQ(w.outlines().marks(),
              QList{qMakePair(w.Lwz(52)->geometry(), BoxMarks::frameColor(BoxMarks::Mark::TooLong))});
    EXPECT_EQ(w.Lwz(52)->palette().color(QPalette::Base), BoxMarks::backgroundColor(BoxMarks::Mark::TooLong));

    // Until the save, articles use the text as typed.
    EXPECT_EQ(w.generateArticle(), fiftyThree.left(50) + fiftyThree);
    // After the save the box holds the kept 50 characters, so the TooLong mark goes and articles
    // use the cut text.
    press(2);

    ASSERT_TRUE(w.isHidden());
    EXPECT_EQ(stored(1, 52), fiftyThree.left(50));
    EXPECT_EQ(w.Lwz(52)->text(), fiftyThree.left(50));
    EXPECT_EQ(w.markOf(52), BoxMarks::Mark::None);
    EXPECT_TRUE(w.outlines().marks().isEmpty());
    EXPECT_TRUE(message()->isHidden());
    EXPECT_EQ(w.generateArticle(), fiftyThree.left(50) + fiftyThree.left(50));
}

TEST_F(ArticleWindowTest, TheFiguresLineTellsHowManyArticlesTheBoxesGiveAndHowAlikeAsTheyAreTyped)
{
    struct Case
    {
        int tag;
        int k; // the box typed into, 0 for none
        const char16_t* typed;
        const char16_t* line;
        const char* why;
    };
    // Tag 1 has 19 sentences; sentence 3's third wording repeats its first, giving 2 texts, and
    // the other 18 give 3: 3^18 × 2 = 774840978, about 7.748亿. Tag 2 loads as 3^17 × 8, since
    // sentences 2, 11 and 14 have two texts each; filling slot 82 makes it 3^18 × 4, about 15.5亿.
    // The percentages fit each slot being equally likely, e.g. tag 1: (18 × 1/3 + 5/9) / 19 ≈ 35%.
    const Case cases[] = {
        {1, 0, u"", u"本标签可生成约 7.748亿 篇不同的文章，任意两篇平均约有 35% 的句子相同",
         "as opened: 18 sentences of three wordings, one of two"},
        {2, 82, u"新写的第三种说法。", u"本标签可生成约 15.5亿 篇不同的文章，任意两篇平均约有 36% 的句子相同",
         "a third wording in the empty box of sentence 2"},
        {1, 20, u"第二十句只有一种说法。",
         u"本标签可生成约 7.748亿 篇不同的文章，任意两篇平均约有 38% 的句子相同",
         "a new sentence of one wording: as many articles, more alike"},
        {1, 43, Inn3, u"本标签可生成约 3.874亿 篇不同的文章，任意两篇平均约有 37% 的句子相同",
         "sentence 3 down to one text"},
        {4, 0, u"", u"本标签还没有句子", "a blank tag"},
        {4, 1, u"第一句。", u"本标签可生成 1 篇不同的文章，任意两篇平均约有 100% 的句子相同",
         "its first sentence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(w.loadTag(c.tag).ok());
        std::function<void()> typing;
        // A k of 0 leaves typing empty, so the line is checked as the tag opens.
        if (c.k > 0)
            typing = [&] { type(c.k, QString::fromUtf16(c.typed)); };
        FigureChecks::expectAfterTyping(w.figures(), typing, QString::fromUtf16(c.line));
    }
}

TEST_F(ArticleWindowTest, AfterASaveTheFiguresAreThoseOfWhatTheFileHolds)
{
    // Sentence 20 gets two wordings that differ only past the 50 characters kept.
    const QString fifty = QStringLiteral("一二三四五六七八九十").repeated(5);
    // The two texts differ only in the 51st character, so while typed they are two wordings and
    // double tag 1's 7.748亿 to 15.5亿. The save cuts both to the same fifty, leaving sentence 20
    // one text.
    type(20, fifty + QStringLiteral("甲"));
    type(60, fifty + QStringLiteral("乙"));
    EXPECT_EQ(figures(),
              QStringLiteral("本标签可生成约 15.5亿 篇不同的文章，任意两篇平均约有 35% 的句子相同"));

    ASSERT_TRUE(w.save().ok());

    EXPECT_EQ(figures(),
              QStringLiteral("本标签可生成约 7.748亿 篇不同的文章，任意两篇平均约有 38% 的句子相同"));
    EXPECT_FALSE(w.figures()->isHidden());
}

TEST_F(ArticleWindowTest, AMessageHidesTheFiguresAndTheyComeBackCurrentWhenItClears)
{
    const QByteArray bytes = readBytes(path());
    // Each way raises a message and then clears it. The expected line is that of the state after
    // clearing: tag 1 with a one-wording sentence 20, or tag 2 reloaded.
    const FigureChecks::Telling ways[] = {
        {"a wording too long for its slot",
         [&] { type(20, QStringLiteral("一二三四五六七八九十").repeated(6)); },
         [&] { type(20, QStringLiteral("第二十句只有一种说法。")); },
         u"本标签可生成约 7.748亿 篇不同的文章，任意两篇平均约有 38% 的句子相同"},
        {"a file that cannot be read",
         [&] {
             ASSERT_TRUE(QFile::remove(path()));
             EXPECT_FALSE(w.loadTag(2).ok());
         },
         [&] {
             writeBytes(path(), bytes);
             EXPECT_TRUE(w.loadTag(2).ok());
         },
         u"本标签可生成约 10.33亿 篇不同的文章，任意两篇平均约有 36% 的句子相同"},
    };
    for (const FigureChecks::Telling& way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_TRUE(w.loadTag(1).ok());
        ASSERT_EQ(figures(),
                  QStringLiteral("本标签可生成约 7.748亿 篇不同的文章，任意两篇平均约有 35% 的句子相同"));

        ASSERT_NO_FATAL_FAILURE(FigureChecks::expectHiddenWhileTold(w.figures(), message(), way));
    }
}

TEST_F(ArticleWindowTest, TheFiguresAreCountedOnlyWhileTheEditorShows)
{
    // A separate editor from the fixture's shown one, so the shared check controls when it is
    // visible. Tag 3 gives 3^18 ≈ 3.874亿 because sentences 10 and 15 have one text each.
    ArticleEditor editor;
    FigureChecks::expectCountedOnlyWhileShown(
        editor, [&](int tag) { return editor.loadTag(tag); }, [&] { editor.generateArticle(); },
        {.first = 3,
         .firstLine = QStringLiteral("本标签可生成约 3.874亿 篇不同的文章，任意两篇平均约有 40% 的句子相同"),
         .next = 4,
         .nextLine = QStringLiteral("本标签还没有句子")});
}

TEST_F(ArticleWindowTest, TheFiguresLineCoversNoControlAndTheWidestFiguresFit)
{
    // Three different wordings for every sentence: the most articles a tag can give.
    for (int k = 1; k <= 120; ++k)
        type(k, QStringLiteral("第%1句的第%2种说法。").arg((k - 1) % 40 + 1).arg((k - 1) / 40 + 1));
    press(1); // the test panel stands just above the line
    // Slot k reads sentence (k - 1) % 40 + 1, wording (k - 1) / 40 + 1, so all 120 differ. That
    // gives 3^40 ≈ 1.216 × 10^19, written 1216亿亿, with a share of 1/3.
    ASSERT_EQ(figures(),
              QStringLiteral("本标签可生成约 1216亿亿 篇不同的文章，任意两篇平均约有 33% 的句子相同"));
    FigureChecks::expectLineClearOfControls(w, w.figures(), message());
}

TEST(ArticleEditor, AnEditorWhoseTagNeverLoadedSavesNothing)
{
    // The shared check gets the store file's name, tag 1, and the message shown when that tag was
    // never read.
    TagEditorChecks::expectNeverLoadedEditorSavesNothing<ArticleEditor>(
        ArticleStore::fileName(), 1, QStringLiteral("标签 1 的文章没有读取成功"));
}

// Tab goes round: from the last box over the three commands on top to the
// first box, and Shift+Tab back.
TEST_F(ArticleWindowTest, TabReadsTheCommandsOnTopBeforeTheBoxes)
{
    w.activateWindow();
    // Keyboard focus and Tab keys reach the widgets only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Lwz(120)->setFocus(Qt::TabFocusReason);
    QList<QWidget*> reached;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
    }
    EXPECT_EQ(reached, (QList<QWidget*>{w.An(1), w.An(2), w.An(3), w.Lwz(1), w.Lwz(2)}));
    // Two Shift+Tabs from Lwz(2) go back through Lwz(1) to An(3).
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.An(3));
}
