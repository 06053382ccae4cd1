/*
 * Drives a SearchWindow built by the fixture: its layout on load, each row's Baidu and Google
 * buttons, the edit panel that saves one keyword, and how the window answers when its keyword file
 * is unreadable or changed by another program. The keyword file is altered in two ways. prepare
 * saves through a separate KeywordStore before w() first loads it. changeInFile patches the bytes,
 * so the window is not told of the change. Tests that call w() alone do so to load the window
 * before such a patch, and saving takes a full click on ImSave, pressed and released over it.
 */
#include "search/SearchWindow.h"

#include "core/Settings.h"
#include "core/SlotFile.h"
#include "search/KeywordStore.h"
#include "support/CollectionWindowFixture.h"
#include "support/ControlPlaces.h"
#include "support/FileBytes.h"
#include "support/ToldMessage.h"
#include "support/WindowDriver.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Position handed to the fixture; the search window is expected at this point moved by (430, -50),
// that is at (729, 190).
const QPoint MainTopLeft(299, 240);

// Turns a UTF-16 literal into a QString so the Chinese literals of the tables compare with widget
// texts.
QString u(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

// Fixture for every test of this file; w() is the window under test, and its keyword file lies in
// the fixture's directory dir.
class SearchWindowTest : public CollectionWindowFixture<SearchWindow>
{
protected:
    SearchWindowTest() : CollectionWindowFixture(MainTopLeft) {}

    // A keyword written before the window loads it.
    void prepare(int row, const QString& keyword)
    {
        // A store of its own, separate from the window's, so the keyword is already in the file
        // when the window later loads it.
        KeywordStore store;
        ASSERT_TRUE(store.ensureAndLoad().ok());
        ASSERT_TRUE(store.save(row, keyword).ok());
    }
    // Record r changed in the file behind the window's back.
    void changeInFile(int row, const QString& keyword)
    {
        // Writes around any store: the slot's bytes are replaced in place, so the file keeps its
        // size and the window is not told.
        QByteArray bytes = readBytes(path());
        const QByteArray slot = Slot::encodeRoom(keyword, 40, 80);
        bytes.replace(100 * row - 1, slot.size(), slot);
        writeBytes(path(), bytes);
    }
    QString path() const { return dir.file(KeywordStore::fileName()); }
    // Moving to (4, 4) inside c is enough to raise its hover light.
    void move(QWidget* c) { QTest::mouseMove(c, QPoint(4, 4)); }
    // A click on the save button: pressed and let go over it.
    void save() { QTest::mouseClick(w().ImSave, Qt::LeftButton, {}, QPoint(5, 5)); }
};

TEST_F(SearchWindowTest, LoadPlacesTheRowsThePanelAndTheHelpPicture)
{
    // Each entry names a control, its parent and its rectangle. Rows are 14 pixels apart, so LB100
    // sits at y = 1 + 99 × 14 = 1387. The plain and lit image of each button share one rectangle.
    const ControlPlace places[] = {
        {"LB1", "PicB", {19, 1, 117, 13}},        {"LB100", "PicB", {19, 1387, 117, 13}},
        {"An11", "PicB", {1, 1, 17, 13}},         {"An1B1", "PicB", {1, 1, 17, 13}},
        {"An21", "PicB", {137, 1, 17, 13}},       {"An2B1", "PicB", {137, 1, 17, 13}},
        {"An3100", "PicB", {155, 1387, 17, 13}},  {"An3B100", "PicB", {155, 1387, 17, 13}},
        {"Text1", "PicEdit", {11, 25, 190, 13}},  {"ImSave", "PicEdit", {63, 43, 88, 18}},
        {"ImSaveB", "PicEdit", {63, 43, 88, 18}}, {"PicHlp", "Pic0", {0, 0, 173, 85}},
        {"An1", "blS", {134, 1, 16, 14}},         {"An2", "blS", {153, 1, 16, 14}},
        {"Deng", "blS", {181, 14, 7, 35}},        {"VScroll1", "blS", {180, 230, 8, 151}},
    };
    ASSERT_NO_FATAL_FAILURE(expectPlaces(w(), places));
    // MainTopLeft (299, 240) plus (430, -50) puts the window at (729, 190), 244 by 500.
    EXPECT_EQ(w().geometry(), QRect(MainTopLeft + QPoint(430, -50), QSize(244, 500)));
    EXPECT_EQ(w().PicEdit->size(), QSize(212, 76));
    EXPECT_TRUE(w().PicEdit->isHidden());
    EXPECT_TRUE(w().PicHlp->isHidden());
    EXPECT_TRUE(w().An2B(1)->isHidden());
    // No row has been edited yet: EditRow is 0 and Editing is off.
    EXPECT_EQ(w().list().EditRow, 0);
    EXPECT_FALSE(w().list().Editing);

    // Rows 1 to 11 as a new store has them. nullptr skips row 2, which is only checked to hold
    // four characters. The empty strings are the empty rows 3, 8 and 11.
    const char16_t* const keywords[] = {u"我的信息在哪里？", nullptr,     u"",         u"嫦娥三号",
                                        u"西藏旅游",         u"廉洁风暴", u"最近新歌", u"",
                                        u"化妆品",           u"糖尿病",   u""};
    for (int i = 1; i <= 11; ++i) {
        if (keywords[i - 1]) {
            EXPECT_EQ(w().LB(i)->text(), u(keywords[i - 1])) << i;
        }
    }
    EXPECT_EQ(w().LB(2)->text().size(), 4);
    // Row 9 alone is checked for its dark red colour and centred text.
    EXPECT_EQ(w().LB(9)->palette().color(QPalette::WindowText), QColor(0xC0, 0x00, 0x00));
    EXPECT_EQ(w().LB(9)->alignment(), Qt::AlignCenter);
    EXPECT_EQ(w().Text1->palette().color(QPalette::Text), QColor(0x00, 0x00, 0x80));
    EXPECT_TRUE(message()->isHidden());
}

namespace {

struct SearchCase
{
    const char* comment;
    int row;
    const char16_t* keyword; // nullptr: the row as a new store has it
    // True picks An2, An2B and the Baidu page with wd=; false picks An3, An3B and the Google page
    // with q=.
    bool baidu;
    const char16_t* query; // nullptr: nothing opens
};

// Row 9 keeps the new store's keyword and row 20 gets a prepared one. Rows 3 and 8 are empty in a
// new store, so their buttons open nothing. Every byte is percent-encoded, letters included: a, b
// and c become %61, %62 and %63.
const SearchCase SearchCases[] = {
    {"GBK bytes to Baidu", 9, nullptr, true, u"?wd=%BB%AF%D7%B1%C6%B7"},
    {"the same bytes to Google", 9, nullptr, false, u"?q=%BB%AF%D7%B1%C6%B7"},
    {"ASCII is encoded byte by byte", 20, u"abc", true, u"?wd=%61%62%63"},
    {"a space is %20, never +", 20, u"a b&c=d", false, u"?q=%61%20%62%26%63%3D%64"},
    {"an empty row opens nothing", 3, nullptr, true, nullptr},
    {"an empty row opens nothing on Google either", 8, nullptr, false, nullptr},
};

class SearchEngineTest : public SearchWindowTest, public ::testing::WithParamInterface<SearchCase>
{
};

} // namespace

TEST_P(SearchEngineTest, EngineButtonOpensTheEncodedSearch)
{
    const SearchCase& c = GetParam();
    if (c.keyword)
        prepare(c.row, u(c.keyword));
    Image* button = c.baidu ? w().An2(c.row) : w().An3(c.row);
    Image* light = c.baidu ? w().An2B(c.row) : w().An3B(c.row);
    // Shown beforehand so the test can see the button press put the help picture away.
    w().PicHlp->show();

    // Hovering the button shows its lit image and the engine's tooltip.
    move(button);
    EXPECT_FALSE(light->isHidden());
    EXPECT_EQ(button->toolTip(), c.baidu ? u(u"百度检索") : u(u"谷歌检索"));
    press(button);
    EXPECT_TRUE(w().PicHlp->isHidden());
    if (c.query) {
        const QString page = c.baidu ? Settings::baiduSearchPage() : Settings::googleSearchPage();
        // Exactly one URL was passed on to open: the engine page followed by the encoded query.
        EXPECT_EQ(desktop.opened, QStringList{page + u(c.query)});
    } else {
        EXPECT_TRUE(desktop.opened.isEmpty());
    }
    // Over the keyword the lights go out.
    move(w().LB(c.row));
    EXPECT_TRUE(light->isHidden());
}

TEST_P(SearchEngineTest, ASearchThatCannotBeOpenedSaysWhyInTheWindow)
{
    const SearchCase& c = GetParam();
    if (c.keyword)
        prepare(c.row, u(c.keyword));
    // Each attempt to open a URL now fails with this reason, which the window must show together
    // with the URL. Empty rows try nothing and so show nothing.
    desktop.openFailure = QStringLiteral("没有找到可以打开网址的浏览器");
    press(c.baidu ? w().An2(c.row) : w().An3(c.row));
    if (c.query) {
        const QString page = c.baidu ? Settings::baiduSearchPage() : Settings::googleSearchPage();
        expectTold(w(), QStringLiteral("无法打开 %1：%2").arg(page + u(c.query), desktop.openFailure));
    } else {
        EXPECT_TRUE(message()->isHidden());
    }
}

// Instances are named by their index, 0 to 5, since the comment strings hold spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, SearchEngineTest, ::testing::ValuesIn(SearchCases),
                         [](const ::testing::TestParamInfo<SearchCase>& param) {
                             return std::to_string(param.index);
                         });

TEST_F(SearchWindowTest, AKeywordTooLongForItsRowShowsItsStartAndWholeInItsTooltip)
{
    const QString longKeyword = QStringLiteral("ganji zufang 出租房屋 一室一厅 pqgy 月付押一");
    prepare(12, longKeyword);
    prepare(13, QStringLiteral("短词"));
    Label* cut = w().LB(12);
    // Confirms the text is wider than the label, so the left alignment and the tooltip come from
    // the cut.
    EXPECT_GT(cut->fontMetrics().horizontalAdvance(longKeyword), cut->width()); // it is cut
    EXPECT_TRUE(cut->alignment() & Qt::AlignLeft);
    EXPECT_EQ(cut->toolTip(), longKeyword);
    Label* whole = w().LB(13);
    EXPECT_TRUE(whole->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(whole->toolTip(), QString());
    // Saved shorter, the row is centred again.
    press(w().list().An1(12));
    WindowDriver::type(w().Text1, QStringLiteral("短了"));
    EXPECT_EQ(w().Text1->text(), QStringLiteral("短了"));
    QTest::mouseClick(w().ImSave, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(cut->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(cut->toolTip(), QString());
}

TEST_F(SearchWindowTest, EditPanelStartsFromTheFileAndSavesOneSlot)
{
    // Loads the window before the file is patched, so the panel must read the file to show the new
    // keyword.
    w();
    changeInFile(4, u(u"文件里的新词"));
    edit(4);
    EXPECT_FALSE(w().PicEdit->isHidden());
    EXPECT_TRUE(w().list().Editing);
    EXPECT_EQ(w().Text1->text(), u(u"文件里的新词")); // as the file holds it
    EXPECT_EQ(w().LB(4)->text(), u(u"嫦娥三号"));     // the label until saved
    EXPECT_EQ(QApplication::focusWidget(), w().Text1);
    // While editing, the edited row's buttons, far rows such as row 50 and the other labels are
    // disabled.
    EXPECT_FALSE(w().An2(4)->isEnabled());
    EXPECT_FALSE(w().An3(50)->isEnabled());
    EXPECT_FALSE(w().LB(1)->isEnabled());

    move(w().ImSave);
    EXPECT_FALSE(w().ImSaveB->isHidden());
    // (5, 70) lies below ImSave, whose rectangle spans y 43 to 61 in PicEdit, so its light goes
    // out.
    QTest::mouseMove(w().PicEdit, QPoint(5, 70));
    EXPECT_TRUE(w().ImSaveB->isHidden());

    // The text is 45 characters of two GBK bytes each. The label keeps the first 40, which fill
    // record 4's 80-byte room at offset 400, and no other byte of the file may change.
    const QString longKeyword = QString(45, QChar(u'词'));
    WindowDriver::type(w().Text1, longKeyword);
    const QByteArray before = readBytes(path());
    save();
    EXPECT_TRUE(w().PicEdit->isHidden());
    EXPECT_FALSE(w().list().Editing);
    // EditRow still names row 4 after the panel closes.
    EXPECT_EQ(w().list().EditRow, 4); // remembered after the edit
    EXPECT_TRUE(w().An2(4)->isEnabled());
    EXPECT_TRUE(w().list().VScroll1->isEnabled());
    EXPECT_EQ(w().LB(4)->text(), longKeyword.left(40));
    EXPECT_TRUE(onlyRoomsChanged(before, readBytes(path()), {{400, 80}}));
}

TEST_F(SearchWindowTest, SavingIntoAnEmptyRowLeavesTheCountAsLoaded)
{
    edit(3);
    EXPECT_TRUE(w().Text1->text().isEmpty());
    WindowDriver::type(w().Text1, u(u"新词"));
    save();
    EXPECT_EQ(w().LB(3)->text(), u(u"新词"));
    // Eight keywords and 92 free of 100, as loaded; filling row 3 does not change the count.
    EXPECT_EQ(w().list().LTs->text(), u(u"已搜藏8搜索词，剩余92个"));
    // The Baidu button of the row searches the new keyword.
    press(w().An2(3));
    // The query carries the GBK bytes of the new keyword, so the button searches the saved text.
    EXPECT_EQ(desktop.opened, QStringList{Settings::baiduSearchPage() + QStringLiteral("?wd=%D0%C2%B4%CA")});
}

TEST_F(SearchWindowTest, SaveIsAClickNotAPress)
{
    edit(5);
    WindowDriver::type(w().Text1, u(u"改了"));
    // Pressed inside ImSave, then released at x 120, beyond its 88-pixel width: no save, the panel
    // stays and the label is unchanged.
    QTest::mousePress(w().ImSave, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(w().ImSave, Qt::LeftButton, {}, QPoint(120, 5)); // let go beside it
    EXPECT_FALSE(w().PicEdit->isHidden());
    EXPECT_EQ(w().LB(5)->text(), u(u"西藏旅游"));
    save();
    EXPECT_EQ(w().LB(5)->text(), u(u"改了"));
}

namespace {

// Checks that the message is shown and names the keyword file. Its text must fit its height and
// width, it must lie inside the window and the window's mask, and it must not cover the edit
// panel.
void expectReadable(SearchWindow& w, QLabel* message)
{
    ASSERT_FALSE(message->isHidden());
    EXPECT_TRUE(message->text().contains(KeywordStore::fileName())) << message->text().toStdString();
    EXPECT_LE(message->heightForWidth(message->width()), message->height());
    EXPECT_LE(message->minimumSizeHint().width(), message->width());
    EXPECT_TRUE(QRect(QPoint(), w.size()).contains(message->geometry()));
    EXPECT_FALSE(message->geometry().intersects(w.PicEdit->geometry()));
    EXPECT_TRUE((QRegion(message->geometry()) - w.mask()).isEmpty()); // wholly inside the mask
}

} // namespace

TEST_F(SearchWindowTest, UnreadableRecordOpensWithTheKeywordInMemory)
{
    w();
    const QByteArray bytes = readBytes(path());
    ASSERT_TRUE(QFile::remove(path()));
    // A directory at the file's path leaves the file neither readable nor writable.
    ASSERT_TRUE(QDir().mkpath(path())); // a directory where the file should be

    // Editing still opens although the file cannot be read, with the message shown.
    edit(6);
    // Not blank: a save would otherwise wipe the keyword.
    EXPECT_EQ(w().Text1->text(), u(u"廉洁风暴"));
    expectReadable(w(), message());

    WindowDriver::type(w().Text1, u(u"廉洁风暴二"));
    save();
    // The failed save keeps the panel open with the typed text, so nothing typed is lost.
    EXPECT_FALSE(w().PicEdit->isHidden());
    EXPECT_EQ(w().Text1->text(), u(u"廉洁风暴二"));
    EXPECT_TRUE(w().list().Editing);
    expectReadable(w(), message());

    // With the original bytes back in place, the same save succeeds and the message goes away.
    ASSERT_TRUE(QDir(path()).removeRecursively());
    writeBytes(path(), bytes);
    save();
    EXPECT_TRUE(w().PicEdit->isHidden());
    EXPECT_TRUE(message()->isHidden());
    EXPECT_EQ(w().LB(6)->text(), u(u"廉洁风暴二"));
}

TEST_F(SearchWindowTest, CommandsClearTheRowLightsAndExitPutsTheHelpAway)
{
    move(w().An3(2));
    ASSERT_FALSE(w().An3B(2)->isHidden());
    // Moving onto command An(1) clears the row's light and lights that command's own image.
    QTest::mouseMove(w().An(1), QPoint(3, 3));
    EXPECT_TRUE(w().An3B(2)->isHidden());
    EXPECT_FALSE(w().AnB(1)->isHidden());
    EXPECT_EQ(w().An(1)->toolTip(), u(u"帮助"));

    // Command 1 starts the help, and ten ticks of its timer are enough to show PicHlp. Command 2
    // then hides the window and the help with it.
    WindowDriver::press(w(), 1);
    for (int i = 0; i < 10; ++i)
        w().help().timer()->tick();
    ASSERT_FALSE(w().PicHlp->isHidden());
    WindowDriver::press(w(), 2);
    EXPECT_TRUE(w().isHidden());
    EXPECT_TRUE(w().PicHlp->isHidden());
}

TEST_F(SearchWindowTest, EditPanelBeyondThePictureIsSolidAndTakesTheMouse)
{
    // A point right of the picture, outside the mask until the edit panel opens and the mask takes
    // in its area.
    const QPoint beyond(225, 40);
    EXPECT_FALSE(w().mask().contains(beyond));
    edit(1);
    EXPECT_TRUE(w().mask().contains(beyond));
    // childAt must find the panel or one of its children there, so clicks at that point reach the
    // panel.
    QWidget* under = w().childAt(beyond);
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under == w().PicEdit || w().PicEdit->isAncestorOf(under));
}

TEST_F(SearchWindowTest, AnotherProgramsChangeShowsUnlessARowIsEditedAndIsNotSavedOverUnasked)
{
    w();
    // Not editing: the list shows the file again.
    changeInFile(3, u(u"别人改的词"));
    // Called directly, as when the window is told the store changed; with no edit open, the row
    // shows the patched keyword.
    w().storeChanged();
    EXPECT_EQ(w().LB(3)->text(), u(u"别人改的词"));

    // Editing row 4 while another program changes it, and row 5.
    edit(4);
    WindowDriver::type(w().Text1, u(u"我输入的词"));
    changeInFile(4, u(u"别人的新词"));
    changeInFile(5, u(u"别人的五号"));
    // Rows 4 and 5 change while row 4 is edited, and the typed text must survive the reload.
    w().storeChanged();
    EXPECT_EQ(w().Text1->text(), u(u"我输入的词"));

    // The first save keeps the other program's keyword and says so; the
    // typed text stays in the box.
    save();
    EXPECT_FALSE(w().PicEdit->isHidden());
    EXPECT_EQ(w().Text1->text(), u(u"我输入的词"));
    // Line breaks are removed since the message may wrap the sentence.
    const QString told = message()->text().remove(QLatin1Char('\n'));
    EXPECT_TRUE(told.contains(u(u"第 4 个搜索词在打开之后已被其他程序修改"))) << told.toStdString();
    // Record 4's room, 80 bytes at offset 400, still holds the other program's keyword after the
    // refused save.
    EXPECT_EQ(gbkAt(readBytes(path()), 100 * 4, 80).trimmed(), u(u"别人的新词"));

    // The second overwrites; the edit over, the list shows the rest of the file.
    save();
    // The second save overwrites record 4. Once the panel closes, row 5 shows its patched keyword.
    EXPECT_TRUE(w().PicEdit->isHidden());
    EXPECT_EQ(gbkAt(readBytes(path()), 100 * 4, 80).trimmed(), u(u"我输入的词"));
    EXPECT_EQ(w().LB(4)->text(), u(u"我输入的词"));
    EXPECT_EQ(w().LB(5)->text(), u(u"别人的五号"));
}
