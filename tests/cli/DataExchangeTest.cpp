#include "accounts/AccountStore.h"
#include "article/ArticleStore.h"
#include "assist/InfoStore.h"
#include "cli/CliFixture.h"
#include "clippings/ClipStore.h"
#include "core/SharedState.h"
#include "links/LinkStore.h"
#include "search/KeywordStore.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "title/TitleStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace {

const char* const StoreFiles[] = {"SearchData.dat", "WebData.dat", "ArticleData.dat", "mailData.dat",
                                  "BTData.dat",     "WzData.dat",  "AidData.dat"};

class DataExchangeTest : public CliTest
{
protected:
    QString other(const QString& name) const { return dir.root() + QLatin1Char('/') + name; }

    CliRun in(const QString& dataDir, const QStringList& args)
    {
        return run(QStringList{QStringLiteral("--data-dir"), dataDir} + args, false);
    }

    QString exported(const QString& dataDir)
    {
        const CliRun r = in(dataDir, {QStringLiteral("export")});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.out;
    }

    CliRun imported(const QString& dataDir, const QByteArray& json, const QStringList& extra = {})
    {
        const QString file = other(QStringLiteral("document.json"));
        writeBytes(file, json);
        return in(dataDir, QStringList{QStringLiteral("import"), file} + extra);
    }
};

// Edits a few slots of every store in DataDir the way the windows would.
void editEveryStore()
{
    TitleStore titles;
    ASSERT_TRUE(titles.ensureAndLoad().ok());
    QStringList texts;
    ASSERT_TRUE(titles.load(7, texts).ok());
    texts[0] = QStringLiteral("引号\"反斜杠\\换行\n");
    texts[60] = QString(20, QChar(0x5B57));
    ASSERT_TRUE(titles.save(7, texts).ok());
    ArticleStore articles;
    ASSERT_TRUE(articles.ensureAndLoad().ok());
    ASSERT_TRUE(articles.load(7, texts).ok());
    texts[120] = QString(50, QChar(0x53E5));
    texts[2] = QStringLiteral("\x1b[31m红\t字");
    ASSERT_TRUE(articles.save(7, texts).ok());
    InfoStore info;
    ASSERT_TRUE(info.ensureAndLoad().ok());
    ASSERT_TRUE(info.load(8, texts).ok());
    texts[21] = QStringLiteral("末格");
    ASSERT_TRUE(info.save(8, texts).ok());
    LinkStore links;
    ASSERT_TRUE(links.ensureAndLoad().ok());
    ASSERT_TRUE(links
                    .save(100, {QStringLiteral("中文网址"),
                                QStringLiteral("http://例子.中国/") + QString(41, QChar(0x8DEF))})
                    .ok());
    KeywordStore keywords;
    ASSERT_TRUE(keywords.ensureAndLoad().ok());
    ASSERT_TRUE(keywords.save(3, QStringLiteral("a b")).ok());
    AccountStore accounts;
    ASSERT_TRUE(accounts.ensureAndLoad().ok());
    ASSERT_TRUE(accounts.save(1, {.password = QStringLiteral("pass word")}).ok());
    ClipStore clips;
    ASSERT_TRUE(clips.ensureAndLoad().ok());
    ASSERT_TRUE(clips.save(100, QString(500, QChar(0x6587)) + QStringLiteral("\n第二段")).ok());
}

} // namespace

TEST_F(DataExchangeTest, RoundTripGivesTheSameDocumentAndInitFilesByteForByte)
{
    const QString a = dir.path();
    ASSERT_EQ(in(a, {QStringLiteral("init")}).code, 0);
    const QString outFile = other(QStringLiteral("export.json"));
    ASSERT_EQ(in(a, {QStringLiteral("export"), QStringLiteral("--output"), outFile}).code, 0);
    const QByteArray document = readBytes(outFile);
    EXPECT_EQ(QString::fromUtf8(document), exported(a)); // the same on standard output
    EXPECT_EQ(QFileInfo(outFile).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    const QJsonObject root = QJsonDocument::fromJson(document).object();
    EXPECT_EQ(root.value(QStringLiteral("format")).toString(), QStringLiteral("morrowleaf-data"));
    EXPECT_EQ(root.value(QStringLiteral("version")).toInt(), 1);
    EXPECT_EQ(root.value(QStringLiteral("tags")).toArray().size(), 100);
    EXPECT_EQ(root.value(QStringLiteral("links"))
                  .toArray()
                  .at(0)
                  .toObject()
                  .value(QStringLiteral("name"))
                  .toString(),
              QStringLiteral("赶集网"));

    // Into a directory that does not exist yet: files identical to init's.
    const QString b = other(QStringLiteral("b/MorrowleafData"));
    const CliRun imported1 = imported(b, document);
    ASSERT_EQ(imported1.code, 0) << imported1.err.toStdString();
    for (const char* name : StoreFiles) {
        const QString file = QString::fromLatin1(name);
        EXPECT_TRUE(readBytes(QDir(a).filePath(file)) == readBytes(QDir(b).filePath(file))) << name;
    }
    EXPECT_EQ(exported(b), QString::fromUtf8(document));

    // Edited texts (quotes, backslashes, control characters, full slots)
    // come back the same.
    DataDir = a;
    editEveryStore();
    const QString edited = exported(a);
    EXPECT_NE(edited, QString::fromUtf8(document));
    for (const QChar c : edited)
        EXPECT_TRUE(c == QLatin1Char('\n') || (c.unicode() >= 0x20 && c.unicode() != 0x7F))
            << int(c.unicode());
    const QString c = other(QStringLiteral("c/MorrowleafData"));
    ASSERT_EQ(imported(c, edited.toUtf8()).code, 0);
    EXPECT_EQ(exported(c), edited);
}

namespace {

// Changes the value at `path` ("tags/3/sentences/12/1"); `change` returns the
// new value, or an undefined one to remove it.
QJsonValue changed(const QJsonValue& v, QStringList path,
                   const std::function<QJsonValue(const QJsonValue&)>& change)
{
    if (path.isEmpty())
        return change(v);
    const QString step = path.takeFirst();
    if (v.isArray()) {
        QJsonArray a = v.toArray();
        const int i = step.toInt();
        const QJsonValue inner = changed(a.at(i), path, change);
        if (inner.isUndefined())
            a.removeAt(i);
        else
            a[i] = inner;
        return a;
    }
    QJsonObject o = v.toObject();
    const QJsonValue inner = changed(o.value(step), path, change);
    if (inner.isUndefined())
        o.remove(step);
    else
        o[step] = inner;
    return o;
}

QJsonValue to(const QJsonValue& value)
{
    return value;
}

} // namespace

TEST_F(DataExchangeTest, ImportRefusesABadDocumentNamingEveryPlaceAndWritesNothing)
{
    const QString b = dir.path();
    ASSERT_EQ(in(b, {QStringLiteral("init")}).code, 0);
    const QJsonObject good = QJsonDocument::fromJson(exported(b).toUtf8()).object();
    const auto set = [](const QJsonValue& value) { return [value](const QJsonValue&) { return to(value); }; };
    const auto drop = [](const QJsonValue&) { return QJsonValue(QJsonValue::Undefined); };
    struct Change
    {
        QString path;
        std::function<QJsonValue(const QJsonValue&)> change;
    };
    struct Case
    {
        std::vector<Change> changes;
        QStringList problems;
        const char* why;
    };
    const Case cases[] = {
        {{{QStringLiteral("tags/3/sentences/12/1"), set(QString(54, QChar(0x5B57)))}},
         {QStringLiteral("tags[3].sentences[12][1]：54 个字符，最多 50 个")},
         "a wording longer than its slot"},
        {{{QStringLiteral("tags/0/name"), set(QString(21, QLatin1Char('n')))}},
         {QStringLiteral("tags[0].name：21 个字符，最多 20 个")},
         "a tag name longer than its slot"},
        {{{QStringLiteral("keywords/5"), set(QString::fromUtf16(u"表情\U0001F600"))}},
         {QString::fromUtf16(u"keywords[5]：字符“\U0001F600”（U+1F600）没有 GBK 编码")},
         "a character without a GBK form"},
        {{{QStringLiteral("links/2/url"), set(QString(60, QChar(0x8DEF)))}},
         {QStringLiteral("links[2].url：GBK 编码后 120 字节，最多 100 字节")},
         "an address of 60 Chinese characters does not fit its 100 bytes"},
        {{{QStringLiteral("tags/99"), drop}},
         {QStringLiteral("tags：应有 100 项，实有 99 项")},
         "a tag missing"},
        {{{QStringLiteral("clippings"), drop}}, {QStringLiteral("clippings：缺少这一项")}, "a part missing"},
        {{{QStringLiteral("tags/0/colour"), set(QStringLiteral("red"))}},
         {QStringLiteral("tags[0].colour：未知的项")},
         "an unknown key"},
        {{{QStringLiteral("accounts/1/user"), set(5)}},
         {QStringLiteral("accounts[1].user：应为文本")},
         "a number"},
        {{{QStringLiteral("info/2"), set(QStringLiteral("x"))}},
         {QStringLiteral("info[2]：应为数组")},
         "not a list"},
        {{{QStringLiteral("format"), set(QStringLiteral("other"))}},
         {QStringLiteral("format：")},
         "another format"},
        {{{QStringLiteral("version"), set(2)}},
         {QStringLiteral("version：不支持的版本 2")},
         "a newer version"},
        {{{QStringLiteral("info/7/20"), set(QString(51, QLatin1Char('i')))},
          {QStringLiteral("clippings/0"), set(QString(1001, QLatin1Char('c')))},
          {QStringLiteral("links/0/name"), set(QStringLiteral("一二三四五六七八九十多"))}},
         {QStringLiteral("info[7][20]：51 个字符，最多 50 个"),
          QStringLiteral("clippings[0]：1001 个字符，最多 1000 个"),
          QStringLiteral("links[0].name：11 个字符，最多 10 个")},
         "every problem is reported, not only the first"},
    };
    const auto before = treeState(dir.root());
    bool dryRun = false; // every other row is only checked, which refuses the same way
    for (const Case& c : cases) {
        QJsonValue doc = good;
        for (const Change& ch : c.changes)
            doc = changed(doc, ch.path.split(QLatin1Char('/')), ch.change);
        const CliRun r = imported(b, QJsonDocument(doc.toObject()).toJson(),
                                  dryRun ? QStringList{QStringLiteral("--dry-run")} : QStringList());
        dryRun = !dryRun;
        EXPECT_EQ(r.code, 1) << c.why;
        EXPECT_TRUE(r.out.isEmpty()) << c.why;
        for (const QString& p : c.problems)
            EXPECT_TRUE(r.err.contains(p)) << c.why << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("什么也没有写入"))) << c.why;
    }
    const CliRun notJson = imported(b, "{\"format\": ");
    EXPECT_EQ(notJson.code, 1);
    EXPECT_TRUE(notJson.err.contains(QStringLiteral("JSON 格式错误"))) << notJson.err.toStdString();

    auto after = treeState(dir.root());
    after.erase(QStringLiteral("document.json"));
    EXPECT_EQ(after, before);
}

TEST_F(DataExchangeTest, DryRunChecksAndWritesNothing)
{
    ASSERT_EQ(in(dir.path(), {QStringLiteral("init")}).code, 0);
    const QByteArray document = exported(dir.path()).toUtf8();
    const QString fresh = other(QStringLiteral("fresh/MorrowleafData"));
    const CliRun r = imported(fresh, document, {QStringLiteral("--dry-run")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(other(QStringLiteral("fresh"))));
}

TEST_F(DataExchangeTest, AnImportThatFailsOnTheWayLeavesEveryFileAsItWas)
{
    ASSERT_EQ(in(dir.path(), {QStringLiteral("init")}).code, 0);
    const QString document = exported(dir.path());
    // The same document with texts changed in all seven files.
    DataDir = dir.path();
    editEveryStore();
    const QByteArray changedDocument = exported(dir.path()).toUtf8();
    ASSERT_EQ(imported(dir.path(), document.toUtf8()).code, 0);
    const auto before = treeState(dir.path());

    // Room for the smaller files' temporary copies, not for the article file's 1.2 MB.
    CliRun r;
    {
        const FileSizeLimit nearlyFull(400 * 1024);
        r = imported(dir.path(), changedDocument);
    }
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("WzData.dat"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("文件太大"))) << r.err.toStdString();
    EXPECT_EQ(treeState(dir.path()), before); // no file replaced, no temporary file left
}
