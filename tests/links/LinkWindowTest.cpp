#include "links/LinkWindow.h"

#include "core/Settings.h"
#include "core/SlotFile.h"
#include "links/LinkAddress.h"
#include "links/LinkStore.h"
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

const QPoint MainTopLeft(299, 240);
const QColor HoverFrame(0xFA, 0x96, 0x32);

QString u(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

class LinkWindowTest : public CollectionWindowFixture<LinkWindow>
{
protected:
    LinkWindowTest() : CollectionWindowFixture(MainTopLeft) {}

    // Records written before the window loads them.
    void prepare(int row, const QString& name, const QString& url)
    {
        LinkStore store;
        ASSERT_TRUE(store.ensureAndLoad().ok());
        ASSERT_TRUE(store.save(row, {name, url}).ok());
    }
    QString path() const { return dir.file(LinkStore::fileName()); }
    void move(QWidget* c) { QTest::mouseMove(c, QPoint(4, 4)); }
    void save() { QTest::mouseClick(w().ImSave, Qt::LeftButton, {}, QPoint(3, 3)); }
};

TEST_F(LinkWindowTest, LoadPlacesTheRowsThePanelAndTheHelpPicture)
{
    const ControlPlace places[] = {
        {"Lian1", "PicB", {20, 1, 152, 13}},      {"Lian100", "PicB", {20, 1387, 152, 13}},
        {"An11", "PicB", {1, 1, 18, 13}},         {"An1B1", "PicB", {1, 2, 18, 13}},
        {"Text11", "PicEdit", {34, 26, 166, 13}}, {"Text12", "PicEdit", {34, 44, 166, 13}},
        {"ImSave", "PicEdit", {64, 61, 87, 18}},  {"ImSaveB", "PicEdit", {63, 61, 87, 18}},
        {"PicHlp", "Pic0", {21, 0, 150, 130}},    {"An1", "blW", {134, 1, 16, 14}},
        {"An2", "blW", {153, 1, 16, 14}},         {"Deng", "blW", {183, 14, 7, 35}},
    };
    ASSERT_NO_FATAL_FAILURE(expectPlaces(w(), places));
    EXPECT_EQ(w().geometry(), QRect(MainTopLeft + QPoint(430, -50), QSize(239, 487)));
    EXPECT_EQ(w().PicEdit->size(), QSize(212, 94));
    EXPECT_TRUE(w().PicEdit->isHidden());
    EXPECT_TRUE(w().PicHlp->isHidden());
    EXPECT_TRUE(w().ImSaveB->isHidden());
    EXPECT_EQ(w().list().EditRow, 0);

    // The names as the store holds them: dark red, centred, in every row.
    const auto& defaults = Settings::defaultLinks();
    for (int i = 1; i <= 100; ++i) {
        const QString name = i <= 30 ? QString::fromUtf16(defaults[i - 1].name) : QString();
        EXPECT_EQ(w().Lian(i)->text(), name) << i;
    }
    EXPECT_EQ(w().Lian(9)->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
    EXPECT_EQ(w().Lian(9)->alignment(), Qt::AlignCenter);
    EXPECT_EQ(w().Lian(9)->font().family(), QStringLiteral("黑体"));
    EXPECT_TRUE(message()->isHidden());
}

TEST_F(LinkWindowTest, HoverFramesTheNameInOrangeAndTellsTheAddress)
{
    move(w().Lian(6));
    ASSERT_EQ(marks().size(), 1);
    EXPECT_EQ(marks()[0].first, w().Lian(6)->geometry());
    EXPECT_EQ(marks()[0].second, HoverFrame);
    EXPECT_EQ(w().Lian(6)->toolTip(), QString::fromLatin1(Settings::defaultLinks()[5].url));
    // Every name has its black frame at rest.
    const QList<QRect>& resting = w().list().PicB->outlines().resting();
    EXPECT_TRUE(resting.contains(w().Lian(1)->geometry()));
    EXPECT_TRUE(resting.contains(w().Lian(100)->geometry()));

    // The list's surface between the names and the window's background clear every mark.
    move(w().Lian(2));
    QTest::mouseMove(w().list().PicB, QPoint(100, 14));
    EXPECT_TRUE(marks().isEmpty());
    move(w().Lian(2));
    QTest::mouseMove(&w(), QPoint(60, 8));
    EXPECT_TRUE(marks().isEmpty());

    // The next name takes the mark over; an empty row says there is nothing to open.
    w().list().VScroll1->setValue(500);
    move(w().Lian(39));
    move(w().Lian(40));
    ASSERT_EQ(marks().size(), 1);
    EXPECT_EQ(marks()[0].first, w().Lian(40)->geometry());
    EXPECT_EQ(w().Lian(40)->toolTip(), u(u"无内容不能链接，请添加链接。"));
}

namespace {

struct OpenCase
{
    const char* comment;
    const char16_t* name;
    const char16_t* url;
    const char16_t* opened;  // nullptr: nothing goes to the desktop
    const char16_t* tooltip; // a part of the row's tooltip
};

const OpenCase OpenCases[] = {
    {"a full web address goes as stored", u"百姓", u"https://www.baixing.com/", u"https://www.baixing.com/",
     u"https://www.baixing.com/"},
    {"no scheme: http in front", u"58", u"www.58.com", u"http://www.58.com", u"www.58.com"},
    {"a local file stays closed", u"文件", u"file:///etc/passwd", nullptr, u"“file:”"},
    {"script stays closed", u"脚本", u"javascript:alert(1)", nullptr, u"“javascript:”"},
    {"a launcher by path stays closed", u"启动器", u"/usr/share/applications/x.desktop", nullptr,
     u"文件路径"},
    {"a name without address opens nothing", u"空网址", u"", nullptr, u"没有网址"},
    {"markup in a foreign file shows as text", u"标记", u"<b>www.58.com</b>", nullptr,
     u"&lt;b&gt;www.58.com&lt;/b&gt;"},
    {"an address without name is a free row", u"", u"http://www.58.com/", nullptr,
     u"无内容不能链接，请添加链接。"},
};

class LinkOpenTest : public LinkWindowTest, public ::testing::WithParamInterface<OpenCase>
{
};

} // namespace

TEST_P(LinkOpenTest, ClickOnANameOpensOnlyWebAddresses)
{
    const OpenCase& c = GetParam();
    prepare(45, u(c.name), u(c.url));
    Label* row = w().Lian(45);
    ASSERT_EQ(row->text(), u(c.name));

    move(row);
    EXPECT_TRUE(row->toolTip().contains(u(c.tooltip))) << row->toolTip().toStdString();
    // The press alone opens nothing, nor a release away from the row.
    press(row);
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(3, -20));
    EXPECT_TRUE(desktop.opened.isEmpty());
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(3, 3));
    if (c.opened)
        EXPECT_EQ(desktop.opened, QStringList{u(c.opened)});
    else
        EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.join(' ').toStdString();
}

TEST_P(LinkOpenTest, ALinkThatCannotBeOpenedSaysWhyInTheWindow)
{
    const OpenCase& c = GetParam();
    prepare(45, u(c.name), u(c.url));
    desktop.openFailure = QStringLiteral("没有找到可以打开网址的浏览器（xdg-open: no method available）");
    QTest::mouseClick(w().Lian(45), Qt::LeftButton, {}, QPoint(3, 3));
    if (c.opened) // the desktop could not: its reason
        expectTold(w(), QStringLiteral("无法打开 %1：%2").arg(u(c.opened), desktop.openFailure));
    else if (!u(c.name).isEmpty()) // the window would not: the tooltip's reason
        expectTold(w(), LinkAddress(u(c.url)).refusal());
    else // a free row has nothing to open
        EXPECT_TRUE(message()->isHidden());
    // A press on the message puts it away.
    press(message());
    EXPECT_TRUE(message()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Rows, LinkOpenTest, ::testing::ValuesIn(OpenCases),
                         [](const ::testing::TestParamInfo<OpenCase>& param) {
                             return std::to_string(param.index);
                         });

TEST_F(LinkWindowTest, EditPanelStartsFromTheRowAndSavesIntoTheFile)
{
    w().PicHlp->show();
    edit(6);
    EXPECT_TRUE(w().PicHlp->isHidden());
    EXPECT_FALSE(w().PicEdit->isHidden());
    EXPECT_EQ(w().list().EditRow, 6);
    EXPECT_EQ(w().Text1(1)->text(), QString::fromUtf16(Settings::defaultLinks()[5].name));
    EXPECT_EQ(w().Text1(2)->text(), QString::fromLatin1(Settings::defaultLinks()[5].url));
    EXPECT_EQ(QApplication::focusWidget(), w().Text1(1));
    EXPECT_FALSE(w().Lian(6)->isEnabled());

    // The boxes tell what they hold, or what to type while empty.
    WindowDriver::type(w().Text1(1), QString());
    move(w().Text1(1));
    EXPECT_EQ(w().Text1(1)->toolTip(), u(u"输入网址名称"));
    WindowDriver::type(w().Text1(2), QString());
    move(w().Text1(2));
    EXPECT_EQ(w().Text1(2)->toolTip(), u(u"输入网址全称"));
    WindowDriver::type(w().Text1(1), u(u"同城生活分类信息网站"));
    WindowDriver::type(w().Text1(2), QStringLiteral("https://bj.58.com/"));
    move(w().Text1(2));
    EXPECT_EQ(w().Text1(2)->toolTip(), QStringLiteral("https://bj.58.com/"));

    move(w().ImSave);
    EXPECT_FALSE(w().ImSaveB->isHidden());
    EXPECT_EQ(w().ImSave->toolTip(), u(u"存储并退出"));
    QTest::mouseMove(w().PicEdit, QPoint(5, 90));
    EXPECT_TRUE(w().ImSaveB->isHidden());

    const QByteArray before = readBytes(path());
    save();
    EXPECT_TRUE(w().PicEdit->isHidden());
    EXPECT_EQ(w().list().EditRow, 0);
    EXPECT_TRUE(w().Lian(6)->isEnabled());
    EXPECT_TRUE(w().list().VScroll1->isEnabled());
    EXPECT_EQ(w().Lian(6)->text(), u(u"同城生活分类信息网站"));
    const QByteArray after = readBytes(path());
    EXPECT_TRUE(onlyRoomsChanged(before, after, {{120 * 6, 20}, {120 * 6 + 20, 100}}));
    EXPECT_EQ(gbkAt(after, 120 * 6 + 20, 100).trimmed(), QStringLiteral("https://bj.58.com/"));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(LinkWindowTest, SaveShowsEveryRowAndTheCountAsTheFileHoldsThem)
{
    edit(31);
    // Meanwhile another program changed record 2 in the file.
    QByteArray bytes = readBytes(path());
    const QByteArray other = Slot::encodeRoom(u(u"外面改的"), 10, 20);
    bytes.replace(120 * 2 - 1, other.size(), other);
    writeBytes(path(), bytes);

    WindowDriver::type(w().Text1(1), u(u"一个很长很长很长的网站名字"));
    WindowDriver::type(w().Text1(2), QStringLiteral("www.example.org"));
    save();
    EXPECT_EQ(w().Lian(31)->text(), u(u"一个很长很长很长的网")); // cut to ten characters
    EXPECT_EQ(w().Lian(2)->text(), u(u"外面改的"));
    EXPECT_EQ(w().list().LTs->text(), u(u"已搜藏31个网址，剩余69个"));

    // An empty name frees the record; its address stays in the file.
    edit(31);
    WindowDriver::type(w().Text1(1), QString());
    save();
    EXPECT_TRUE(w().Lian(31)->text().isEmpty());
    EXPECT_EQ(w().list().LTs->text(), u(u"已搜藏30个网址，剩余70个"));
    EXPECT_EQ(gbkAt(readBytes(path()), 120 * 31 + 20, 100).trimmed(), QStringLiteral("www.example.org"));
}

namespace {

// A message the user reads without hovering: all of it inside its box, in a
// part of the window that is not see-through and not under the edit panel.
void expectReadable(LinkWindow& w, QLabel* message)
{
    ASSERT_FALSE(message->isHidden());
    EXPECT_TRUE(message->text().contains(LinkStore::fileName())) << message->text().toStdString();
    // Every line the panel shows fits its width, and all the lines its height.
    const QStringList lines = message->text().split(QLatin1Char('\n'));
    for (const QString& line : lines)
        EXPECT_LE(message->fontMetrics().horizontalAdvance(line), message->contentsRect().width())
            << line.toStdString();
    EXPECT_LE(message->sizeHint().height(), message->height());
    EXPECT_TRUE(QRect(QPoint(), w.size()).contains(message->geometry()));
    EXPECT_FALSE(message->geometry().intersects(w.PicEdit->geometry()));
    EXPECT_TRUE((QRegion(message->geometry()) - w.mask()).isEmpty()); // wholly inside the mask
}

} // namespace

TEST_F(LinkWindowTest, FailedSaveKeepsThePanelAndTheTextsAndSaysWhy)
{
    w();
    const QByteArray bytes = readBytes(path());
    ASSERT_FALSE(bytes.isEmpty());
    edit(3);
    WindowDriver::type(w().Text1(1), u(u"新名字"));
    WindowDriver::type(w().Text1(2), QStringLiteral("https://www.example.org/"));
    // The file cannot be replaced: a directory stands in its place.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QDir().mkpath(path()));

    save();
    EXPECT_FALSE(w().PicEdit->isHidden());
    EXPECT_EQ(w().list().EditRow, 3);
    EXPECT_FALSE(w().Lian(3)->isEnabled());
    EXPECT_EQ(w().Text1(1)->text(), u(u"新名字"));
    EXPECT_EQ(w().Text1(2)->text(), QStringLiteral("https://www.example.org/"));
    expectReadable(w(), message());

    // Once the file is back the same press saves.
    ASSERT_TRUE(QDir(path()).removeRecursively());
    writeBytes(path(), bytes);
    save();
    EXPECT_TRUE(w().PicEdit->isHidden());
    EXPECT_TRUE(message()->isHidden());
    EXPECT_EQ(w().Lian(3)->text(), u(u"新名字"));
}

TEST_F(LinkWindowTest, NameWithoutGbkFormIsRefusedWithTheReason)
{
    w();
    const QByteArray bytes = readBytes(path());
    w().list().VScroll1->setValue(w().list().VScroll1->maximum());
    edit(100); // the panel at the foot of the window: the message goes above it
    WindowDriver::type(w().Text1(1), QStringLiteral("表情😀"));
    save();
    EXPECT_FALSE(w().PicEdit->isHidden());
    expectReadable(w(), message());
    EXPECT_LT(message()->y(), w().PicEdit->y());
    EXPECT_TRUE(readBytes(path()) == bytes);
}

TEST_F(LinkWindowTest, UnreadableFileAtLoadIsToldOverTheList)
{
    ASSERT_TRUE(QDir().mkpath(path())); // a directory where the file should be
    expectReadable(w(), message());
    EXPECT_TRUE(w().list().Pic0->geometry().contains(message()->geometry()));
}

TEST_F(LinkWindowTest, EditPanelBeyondThePictureIsSolidAndTakesTheMouse)
{
    // Right of the 192-pixel picture the window is see-through until the panel lies there.
    const QPoint beyond(220, 40);
    EXPECT_FALSE(w().mask().contains(beyond));
    edit(1);
    EXPECT_TRUE(w().mask().contains(beyond));
    QWidget* under = w().childAt(beyond);
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under == w().PicEdit || w().PicEdit->isAncestorOf(under));
    save();
    EXPECT_FALSE(w().mask().contains(beyond));
}

TEST_F(LinkWindowTest, ExitAndHelpStillWorkWhileEditing)
{
    edit(2);
    WindowDriver::press(w(), 1);
    for (int i = 0; i < 10; ++i)
        w().help().timer()->tick();
    EXPECT_FALSE(w().PicHlp->isHidden());
    EXPECT_EQ(w().PicHlp->y(), 0);

    WindowDriver::press(w(), 2);
    EXPECT_TRUE(w().isHidden());
    // Shown again, the edit is still open.
    w().show();
    EXPECT_FALSE(w().PicEdit->isHidden());
    EXPECT_FALSE(w().Lian(5)->isEnabled());

    // A close request from the desktop hides it the same way.
    w().close();
    EXPECT_TRUE(w().isHidden());
}
