/*
 * Tests the command-line export and import of every store in a data directory, driving the CLI
 * through the fixture's run helper. Export writes one JSON document. Import checks all of that
 * document, reports each problem with its JSON path, and then either replaces all seven store
 * files or writes nothing. Tests compare whole-tree snapshots from treeState before and after a
 * refused call, so a leftover temporary file or a partial write fails them. Several tests set
 * DataDir and call the store classes directly to edit slots, then export or import through the CLI
 * against that same directory.
 */
#include "accounts/AccountStore.h"
#include "article/ArticleStore.h"
#include "assist/InfoStore.h"
#include "cli/CliFixture.h"
#include "cli/TerminalText.h"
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
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The seven store files an init creates. The round-trip test compares each one byte for byte
// between two directories.
const char* const StoreFiles[] = {"SearchData.dat", "WebData.dat", "ArticleData.dat", "mailData.dat",
                                  "BTData.dat",     "WzData.dat",  "AidData.dat"};

// Adds helpers that point every CLI call at an explicit data directory. Side files go beside that
// directory under dir.root(), so export outputs and import documents stay out of a snapshot taken
// of dir.path().
class DataExchangeTest : public CliTest
{
protected:
    // Builds a path under the test root rather than inside the data directory; the file need not
    // exist.
    QString other(const QString& name) const { return dir.root() + QLatin1Char('/') + name; }

    CliRun in(const QString& dataDir, const QStringList& args)
    {
        // Every CLI call in these tests passes through here, which lets one test address several
        // data directories (a, b, c) in turn.
        return run(QStringList{QStringLiteral("--data-dir"), dataDir} + args, false);
    }

    QString exported(const QString& dataDir)
    {
        // Without --output, export prints the document on standard output. A non-zero code is
        // reported but the test goes on with whatever was printed.
        const CliRun r = in(dataDir, {QStringLiteral("export")});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.out;
    }

    CliRun imported(const QString& dataDir, const QByteArray& json, const QStringList& extra = {})
    {
        // Every import reuses this one file name, so each call overwrites the previous document.
        // The bad-document test removes this single entry from its root snapshot for that reason.
        const QString file = other(QStringLiteral("document.json"));
        writeBytes(file, json);
        // Extra arguments such as --dry-run follow the file path.
        return in(dataDir, QStringList{QStringLiteral("import"), file} + extra);
    }
};

// Edits a few slots of every store in DataDir the way the windows would.
void editEveryStore()
{
    // Each store works on DataDir, which callers set first. ensureAndLoad precedes every load or
    // save.
    TitleStore titles;
    ASSERT_TRUE(titles.ensureAndLoad().ok());
    QStringList texts;
    // Slot 7 is read whole into texts and written back whole, so untouched entries keep their
    // values. Indexes 0 and 60 must lie within the list the store loads.
    ASSERT_TRUE(titles.load(7, texts).ok());
    // A quote, a backslash and a newline exercise the escapes the JSON export must produce.
    texts[0] = QStringLiteral("引号\"反斜杠\\换行\n");
    // A repeated character, so that a long multi-byte text must survive the round trip.
    texts[60] = QString(20, QChar(0x5B57));
    ASSERT_TRUE(titles.save(7, texts).ok());
    ArticleStore articles;
    ASSERT_TRUE(articles.ensureAndLoad().ok());
    ASSERT_TRUE(articles.load(7, texts).ok());
    // 50 copies, the same count as the wording limit the import enforces; a 54-character wording
    // is refused in the next test.
    texts[120] = QString(50, QChar(0x53E5));
    // An ESC sequence and a tab. The round-trip test requires every exported character to be a
    // newline or printable, so the export must escape both.
    texts[2] = QStringLiteral("\x1b[31m红\t字");
    ASSERT_TRUE(articles.save(7, texts).ok());
    InfoStore info;
    ASSERT_TRUE(info.ensureAndLoad().ok());
    ASSERT_TRUE(info.load(8, texts).ok());
    texts[21] = QStringLiteral("末格");
    ASSERT_TRUE(info.save(8, texts).ok());
    LinkStore links;
    ASSERT_TRUE(links.ensureAndLoad().ok());
    // Link slot 100 gets a name and an address made of a host plus 41 repeated characters. save
    // takes the pair directly, with no load first.
    ASSERT_TRUE(links
                    .save(100, {QStringLiteral("中文网址"),
                                QStringLiteral("http://例子.中国/") + QString(41, QChar(0x8DEF))})
                    .ok());
    KeywordStore keywords;
    ASSERT_TRUE(keywords.ensureAndLoad().ok());
    // A keyword with an inner space.
    ASSERT_TRUE(keywords.save(3, QStringLiteral("a b")).ok());
    AccountStore accounts;
    ASSERT_TRUE(accounts.ensureAndLoad().ok());
    // Only the password is given; the designated initializer leaves the account's other fields at
    // their defaults.
    ASSERT_TRUE(accounts.save(1, {.password = QStringLiteral("pass word")}).ok());
    ClipStore clips;
    ASSERT_TRUE(clips.ensureAndLoad().ok());
    // 500 repeated characters plus a newline and a second paragraph, within the 1000-character
    // clipping limit checked later.
    ASSERT_TRUE(clips.save(100, QString(500, QChar(0x6587)) + QStringLiteral("\n第二段")).ok());
}

} // namespace

TEST_F(DataExchangeTest, RoundTripGivesTheSameDocumentAndInitFilesByteForByte)
{
    const QString a = dir.path();
    // init creates the seven store files whose bytes become the reference for directory b.
    ASSERT_EQ(in(a, {QStringLiteral("init")}).code, 0);
    const QString outFile = other(QStringLiteral("export.json"));
    // Writing with --output and printing to standard output must give the same text, as the next
    // lines check.
    ASSERT_EQ(in(a, {QStringLiteral("export"), QStringLiteral("--output"), outFile}).code, 0);
    const QByteArray document = readBytes(outFile);
    EXPECT_EQ(QString::fromUtf8(document), exported(a)); // the same on standard output
    // The output file must not be readable by group or others: the masked permission set must be
    // empty.
    EXPECT_EQ(QFileInfo(outFile).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    const QJsonObject root = QJsonDocument::fromJson(document).object();
    EXPECT_EQ(root.value(QStringLiteral("format")).toString(), QStringLiteral("morrowleaf-data"));
    EXPECT_EQ(root.value(QStringLiteral("version")).toInt(), 1);
    // An initialised directory exports exactly 100 tags.
    EXPECT_EQ(root.value(QStringLiteral("tags")).toArray().size(), 100);
    // The first link of a fresh directory carries a name that init provides.
    EXPECT_EQ(root.value(QStringLiteral("links"))
                  .toArray()
                  .at(0)
                  .toObject()
                  .value(QStringLiteral("name"))
                  .toString(),
              QStringLiteral("赶集网"));

    // Into a directory that does not exist yet: files identical to init's.
    const QString b = other(QStringLiteral("b/MorrowleafData"));
    // The parent folders of b do not exist, so the import has to create them before writing.
    const CliRun imported1 = imported(b, document);
    ASSERT_EQ(imported1.code, 0) << imported1.err.toStdString();
    for (const char* name : StoreFiles) {
        const QString file = QString::fromLatin1(name);
        // Importing init's document must yield files byte-identical to the ones init wrote.
        EXPECT_TRUE(readBytes(QDir(a).filePath(file)) == readBytes(QDir(b).filePath(file))) << name;
    }
    // Exporting b then reproduces the document exactly.
    EXPECT_EQ(exported(b), QString::fromUtf8(document));

    // Edited texts (quotes, backslashes, control characters, full slots)
    // come back the same.
    DataDir = a;
    // editEveryStore works on DataDir, which was set just above to directory a.
    editEveryStore();
    const QString edited = exported(a);
    // The edits must show in the export, or the comparison with c below would prove nothing.
    EXPECT_NE(edited, QString::fromUtf8(document));
    // Every character must be a newline, or at least U+0020 and not DEL. The tab, the ESC and the
    // embedded newline from editEveryStore must therefore appear as escapes.
    for (const QChar c : edited)
        EXPECT_TRUE(c == QLatin1Char('\n') || (c.unicode() >= 0x20 && c.unicode() != 0x7F))
            << int(c.unicode());
    const QString c = other(QStringLiteral("c/MorrowleafData"));
    // A third, new directory is built from the edited document.
    ASSERT_EQ(imported(c, edited.toUtf8()).code, 0);
    // Its export must match the edited text exactly.
    EXPECT_EQ(exported(c), edited);
}

namespace {

// Changes the value at `path` ("tags/3/sentences/12/1"); `change` returns the
// new value, or an undefined one to remove it.
QJsonValue changed(const QJsonValue& v, QStringList path,
                   const std::function<QJsonValue(const QJsonValue&)>& change)
{
    // An empty path means the recursion has reached the target; change decides what replaces it.
    if (path.isEmpty())
        return change(v);
    // takeFirst consumes one step of the local copy, so the caller's list stays whole.
    const QString step = path.takeFirst();
    // Arrays are indexed by the numeric step; a step that is not a number gives toInt's 0.
    if (v.isArray()) {
        QJsonArray a = v.toArray();
        const int i = step.toInt();
        // The inner result is computed first. An undefined result removes the element and shifts
        // later ones down; for example, dropping tags/99 leaves 99 tags.
        const QJsonValue inner = changed(a.at(i), path, change);
        if (inner.isUndefined())
            a.removeAt(i);
        else
            a[i] = inner;
        // Qt JSON containers are values, so the modified copy must be returned and reassigned at
        // every level back up to the root.
        return a;
    }
    // Anything that is not an array is handled as an object. A missing key yields an undefined
    // value, which set() ignores, so setting an absent key such as tags/0/colour adds it.
    QJsonObject o = v.toObject();
    const QJsonValue inner = changed(o.value(step), path, change);
    if (inner.isUndefined())
        o.remove(step);
    else
        o[step] = inner;
    return o;
}

// Returns its argument unchanged; set() uses it to hand back the captured value.
QJsonValue to(const QJsonValue& value)
{
    return value;
}

} // namespace

TEST_F(DataExchangeTest, ImportRefusesABadDocumentNamingEveryPlaceAndWritesNothing)
{
    const QString b = dir.path();
    ASSERT_EQ(in(b, {QStringLiteral("init")}).code, 0);
    // The baseline comes from exporting b after init, and each case edits a copy of it.
    const QJsonObject good = QJsonDocument::fromJson(exported(b).toUtf8()).object();
    // set(v) builds a change that ignores the old value and returns v. drop returns undefined, so
    // changed() removes the entry.
    const auto set = [](const QJsonValue& value) { return [value](const QJsonValue&) { return to(value); }; };
    const auto drop = [](const QJsonValue&) { return QJsonValue(QJsonValue::Undefined); };
    // One edit: a slash-separated path into the document and the function changed() applies there.
    struct Change
    {
        QString path;
        std::function<QJsonValue(const QJsonValue&)> change;
    };
    // The edits to make, the messages stderr must contain, and a label printed on failure.
    struct Case
    {
        std::vector<Change> changes;
        QStringList problems;
        const char* why;
    };
    // The limits come in two kinds: characters per slot, and GBK bytes. Each of the 60 address
    // characters takes two bytes, giving 120 against a 100-byte limit. The last case needs all
    // three of its messages, so checking must not stop at the first problem.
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
    // The snapshot covers the whole root, including any document.json that the imports write.
    const auto before = treeState(dir.root());
    bool dryRun = false; // every other row is only checked, which refuses the same way
    for (const Case& c : cases) {
        // Each case starts from the unmodified document.
        QJsonValue doc = good;
        for (const Change& ch : c.changes)
            doc = changed(doc, ch.path.split(QLatin1Char('/')), ch.change);
        const CliRun r = imported(b, QJsonDocument(doc.toObject()).toJson(),
                                  dryRun ? QStringList{QStringLiteral("--dry-run")} : QStringList());
        // Rows alternate between a real import and a dry run, so both paths are held to the same
        // messages.
        dryRun = !dryRun;
        // A refused document exits with 1, prints nothing to standard output, and states that
        // nothing was written.
        EXPECT_EQ(r.code, 1) << c.why;
        EXPECT_TRUE(r.out.isEmpty()) << c.why;
        for (const QString& p : c.problems)
            EXPECT_TRUE(r.err.contains(p)) << c.why << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("什么也没有写入"))) << c.why;
    }
    // A truncated document fails as JSON before any field is checked.
    const CliRun notJson = imported(b, "{\"format\": ");
    EXPECT_EQ(notJson.code, 1);
    EXPECT_TRUE(notJson.err.contains(QStringLiteral("JSON 格式错误"))) << notJson.err.toStdString();

    auto after = treeState(dir.root());
    // document.json is the one file the imports may add to the root. Removing it from the snapshot
    // leaves every other file and folder required to match.
    after.erase(QStringLiteral("document.json"));
    EXPECT_EQ(after, before);
}

TEST_F(DataExchangeTest, DryRunChecksAndWritesNothing)
{
    ASSERT_EQ(in(dir.path(), {QStringLiteral("init")}).code, 0);
    const QByteArray document = exported(dir.path()).toUtf8();
    // Neither this directory nor its parent exists yet.
    const QString fresh = other(QStringLiteral("fresh/MorrowleafData"));
    const CliRun r = imported(fresh, document, {QStringLiteral("--dry-run")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The dry run succeeds yet creates not even the parent folder.
    EXPECT_FALSE(QFileInfo::exists(other(QStringLiteral("fresh"))));
}

TEST_F(DataExchangeTest, AnImportThatFailsOnTheWayLeavesEveryFileAsItWas)
{
    ASSERT_EQ(in(dir.path(), {QStringLiteral("init")}).code, 0);
    // document holds init's texts.
    const QString document = exported(dir.path());
    // The same document with texts changed in all seven files.
    DataDir = dir.path();
    editEveryStore();
    // changedDocument differs from document in all seven files.
    const QByteArray changedDocument = exported(dir.path()).toUtf8();
    // Importing the original restores init's texts, so before records the state that the failed
    // import must leave untouched.
    ASSERT_EQ(imported(dir.path(), document.toUtf8()).code, 0);
    const auto before = treeState(dir.path());

    // Room for the smaller files' temporary copies, not for the article file's 1.2 MB.
    CliRun r;
    {
        // The block ends the limit's lifetime before the checks below run.
        const FileSizeLimit nearlyFull(400 * 1024);
        r = imported(dir.path(), changedDocument);
    }
    EXPECT_EQ(r.code, 1);
    // The message names the file that could not be written and gives the too-large reason.
    EXPECT_TRUE(r.err.contains(QStringLiteral("WzData.dat"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("文件太大"))) << r.err.toStdString();
    EXPECT_EQ(treeState(dir.path()), before); // no file replaced, no temporary file left
}

TEST_F(DataExchangeTest, ExportOutputGoesOnlyToARegularFileThatOnlyTheUserCanRead)
{
    ASSERT_EQ(in(dir.path(), {QStringLiteral("init")}).code, 0);
    // The expected document, taken from standard output, for comparison with the file written
    // later.
    const QString document = exported(dir.path());
    const QString kept = other(QStringLiteral("kept.json"));
    // A regular file whose contents the export must later replace.
    writeBytes(kept, "the user's file");
    const QString fifo = other(QStringLiteral("fifo"));
    // A FIFO with no reader. Opening it for writing would block, so the refusal has to come from
    // checking the file type before any open.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = other(QStringLiteral("socket"));
    // Binding a Unix socket leaves a socket file at socketPath; it stays open until the close
    // below, after the refusals are checked.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // qstrncpy always adds the terminating zero, cutting a path longer than sun_path.
    qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_TRUE(QDir(dir.root()).mkdir(QStringLiteral("folder")));
    // link points at the user's file and dangling points nowhere. Both must be refused as symbolic
    // links, not followed.
    ASSERT_TRUE(QFile::link(kept, other(QStringLiteral("link"))));
    ASSERT_TRUE(QFile::link(other(QStringLiteral("nowhere.json")), other(QStringLiteral("dangling"))));
    // Each target paired with the file-kind word its message must contain.
    const struct
    {
        QString target;
        QString kind;
    } refused[] = {
        {fifo, QStringLiteral("命名管道（FIFO）")},
        {QStringLiteral("/dev/null"), QStringLiteral("设备文件")},
        {socketPath, QStringLiteral("套接字")},
        {other(QStringLiteral("folder")), QStringLiteral("目录")},
        {other(QStringLiteral("link")), QStringLiteral("符号链接")},
        {other(QStringLiteral("dangling")), QStringLiteral("符号链接")},
    };
    const auto before = treeState(dir.root());
    for (const auto& r : refused) {
        const CliRun e = in(dir.path(), {QStringLiteral("export"), QStringLiteral("--output"), r.target});
        // A refused --output exits with 2, unlike the import failures, which exit with 1.
        EXPECT_EQ(e.code, 2) << r.target.toStdString();
        EXPECT_TRUE(e.err.contains(r.kind + QStringLiteral("，不是普通文件"))) << e.err.toStdString();
        // After each attempt the root must be unchanged: nothing replaced, created or removed,
        // including kept.json behind the link.
        EXPECT_EQ(treeState(dir.root()), before) << r.target.toStdString();
    }
    // /dev/null must still exist after the refused export.
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());
    ::close(sock);

    // A regular file is replaced, and then only the user may read it.
    ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                QFile::ReadOther));
    // kept.json was first made readable by group and others. After the export it holds the
    // document and its mode must be exactly 0600.
    ASSERT_EQ(in(dir.path(), {QStringLiteral("export"), QStringLiteral("--output"), kept}).code, 0);
    EXPECT_EQ(QString::fromUtf8(readBytes(kept)), document);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    // Masking with 07777 keeps the setuid, setgid and sticky bits as well, so any extra bit also
    // fails the check.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // Into a folder that is not there: a message, nothing made.
    const CliRun missing = in(dir.path(), {QStringLiteral("export"), QStringLiteral("--output"),
                                           other(QStringLiteral("no/such/folder/x.json"))});
    // A missing parent folder is an ordinary write failure with code 1, and export does not create
    // folders.
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("无法写入文件"))) << missing.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(other(QStringLiteral("no"))));
}

TEST_F(DataExchangeTest, ImportReadsOnlyARegularFileOfAtMost2048MB)
{
    ASSERT_EQ(in(dir.path(), {QStringLiteral("init")}).code, 0);
    const QString large = other(QStringLiteral("large.json"));
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(2048LL * 1024 * 1024 + 1)); // sparse: takes no room, refused before it is read
    }
    const QString fifo = other(QStringLiteral("fifo.json")); // nobody writes to it: it must not be waited for
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.root()).mkdir(QStringLiteral("folder.json")));
    // Each path paired with the reason the read error must give.
    const struct
    {
        QString document;
        QString reason;
    } cases[] = {
        {large, QStringLiteral("文件超过了 2048 MB 的上限")},
        {fifo, QStringLiteral("这不是普通文件")},
        {QStringLiteral("/dev/zero"), QStringLiteral("这不是普通文件")},
        {other(QStringLiteral("folder.json")), QStringLiteral("这是一个目录")},
    };
    const auto before = treeState(dir.path());
    for (const auto& c : cases) {
        // Each case is tried both as a real import and with --dry-run; both must refuse before
        // reading.
        for (const QStringList& extra : {QStringList(), QStringList{QStringLiteral("--dry-run")}}) {
            const CliRun r = in(dir.path(), QStringList{QStringLiteral("import"), c.document} + extra);
            EXPECT_EQ(r.code, 1) << c.document.toStdString();
            // The message is a fixed prefix, then the path, a full-width colon and the reason.
            EXPECT_TRUE(r.err.contains(QStringLiteral("无法读取文件 %1：%2").arg(c.document, c.reason)))
                << r.err.toStdString();
        }
    }
    // Only the data directory is snapshotted; the test files sit in the root beside it.
    EXPECT_EQ(treeState(dir.path()), before);
}

TEST_F(DataExchangeTest, ImportTakesOnlyStrictJsonAndSaysWhere)
{
    ASSERT_EQ(in(dir.path(), {QStringLiteral("init")}).code, 0);
    const QByteArray good = exported(dir.path()).toUtf8();
    // Each case replaces one byte string of the exported document with another and gives the
    // message the import must print.
    const struct
    {
        QByteArray from;
        QByteArray to;
        QString problem;
    } cases[] = {
        {"\"name\": \"添加-4\"", "\"name\": \"\\x41\"", QStringLiteral("tags[3].name：无效的转义序列 “\\x”")},
        {"\"name\": \"添加-5\"", "\"name\": \"a\x1e\"",
         QStringLiteral("tags[4].name：文本中有未转义的控制字符 U+001E")},
        {"\"version\": 1,", "\"version\": 1, \"version\": 1,",
         QStringLiteral("version：同一个对象中这个名称出现了两次")},
        // A byte-order mark inside a text is a character like any other, and has no GBK form.
        {"\"name\": \"添加-6\"", "\"name\": \"甲\xEF\xBB\xBF乙\"",
         QString::fromUtf16(u"tags[5].name：字符“\uFEFF”（U+FEFF）没有 GBK 编码")},
        {"\"version\": 1,", "\"version\": 1e400,",
         QStringLiteral("version：数字 1e400 超出了可以表示的范围")},
    };
    const auto before = treeState(dir.path());
    for (const auto& c : cases) {
        // The search text must be present, or replace would do nothing and the case would test an
        // unchanged document.
        ASSERT_TRUE(good.contains(c.from));
        // QByteArray(good) copies first, because replace works in place and every case reuses
        // good.
        const CliRun r = imported(dir.path(), QByteArray(good).replace(c.from, c.to));
        EXPECT_EQ(r.code, 1);
        // The message line shows a backslash doubled, as it shows any.
        EXPECT_TRUE(r.err.contains(terminalSafe(c.problem))) << r.err.toStdString();
        // Each case introduces exactly one problem, so the summary count is 1.
        EXPECT_TRUE(r.err.contains(QStringLiteral("文档中有 1 处问题，什么也没有写入")))
            << r.err.toStdString();
    }
    auto after = treeState(dir.path());
    EXPECT_EQ(after, before);
}

TEST_F(DataExchangeTest, StoreFilesThatAreOneFileAreRefusedNamingBoth)
{
    ASSERT_EQ(in(dir.path(), {QStringLiteral("init")}).code, 0);
    const QByteArray document = exported(dir.path()).toUtf8();
    // dir.file gives a path inside the data directory.
    const QString titles = dir.file(QStringLiteral("BTData.dat"));
    const QString articles = dir.file(QStringLiteral("WzData.dat"));
    const struct
    {
        std::function<bool()> link;
        const char* why;
    } cases[] = {
        {[&] { return QFile::link(QStringLiteral("WzData.dat"), titles); }, "a link to another store file"},
        {[&] {
             // A hard link gives the titles name the article file's inode, so the two names are
             // one file with no symlink involved.
             return ::link(QFile::encodeName(articles).constData(), QFile::encodeName(titles).constData()) ==
                    0;
         },
         "a hard link"},
    };
    for (const auto& c : cases) {
        // The titles file is removed before each case so the link can take its name.
        ASSERT_TRUE(QFile::remove(titles));
        ASSERT_TRUE(c.link()) << c.why;
        const auto before = treeState(dir.path());
        // Import, export and names all run against the joined files. Each must fail with 1, print
        // nothing, and name both paths.
        for (const CliRun& r : {imported(dir.path(), document), in(dir.path(), {QStringLiteral("export")}),
                                in(dir.path(), {QStringLiteral("names")})}) {
            EXPECT_EQ(r.code, 1) << c.why;
            EXPECT_TRUE(r.out.isEmpty()) << c.why;
            EXPECT_TRUE(r.err.contains(titles) &&
                        r.err.contains(QStringLiteral("与 %1 是同一个文件").arg(articles)))
                << c.why << r.err.toStdString();
        }
        // The failed calls must leave the directory, links included, as they found it.
        EXPECT_EQ(treeState(dir.path()), before) << c.why;
        // Made separate again, everything works.
        ASSERT_TRUE(QFile::remove(titles));
        // init makes a titles file again, so the next case starts from separate files.
        ASSERT_EQ(in(dir.path(), {QStringLiteral("init")}).code, 0);
    }
}

TEST_F(DataExchangeTest, AStoreFileLargerThanItsLayoutIsReadAsFarAsTheLayoutAndNeverRewritten)
{
    ASSERT_EQ(in(dir.path(), {QStringLiteral("init")}).code, 0);
    const QString document = exported(dir.path());
    const QString titles = dir.file(QStringLiteral("BTData.dat"));
    // The size init gives the file serves as its layout size, which the messages below quote.
    const qint64 layout = QFileInfo(titles).size();
    {
        QFile f(titles);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Resizing to 8 GB makes a sparse file beyond the layout.
        ASSERT_TRUE(f.resize(8LL * 1024 * 1024 * 1024)); // 8 GB, sparse
    }
    // Reading takes the layout's slots only.
    EXPECT_EQ(exported(dir.path()), document);
    // names prints one line per tag, 100 for a fresh directory.
    EXPECT_EQ(in(dir.path(), {QStringLiteral("names")}).lines.size(), 100);

    // A save and an import are refused, with a message, and change nothing.
    const QString tooLarge = QStringLiteral("比它的格式应有的 %1 字节大").arg(layout);
    // The store classes read DataDir, pointed here at the enlarged directory.
    DataDir = dir.path();
    TitleStore store;
    ASSERT_TRUE(store.ensureAndLoad().ok());
    QStringList texts;
    ASSERT_TRUE(store.load(1, texts).ok());
    texts[1] = QStringLiteral("新的标题");
    // The save is expected to fail with a message naming the file and its layout size.
    const StoreResult saved = store.save(1, texts);
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.message().contains(titles) && saved.message().contains(tooLarge))
        << saved.message().toStdString();
    const CliRun r = imported(dir.path(), document.toUtf8());
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(tooLarge)) << r.err.toStdString();
    // The file keeps its 8 GB size, so nothing cut it down.
    EXPECT_EQ(QFileInfo(titles).size(), 8LL * 1024 * 1024 * 1024);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // counted. The lock file is the one expected extra.
    QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral(".morrowleaf.lock"));
    EXPECT_EQ(names.size(), 7) << names.join(' ').toStdString(); // no temporary file left
}

TEST_F(DataExchangeTest, ImportRefusesPostingsItCannotTakeNamingEach)
{
    ASSERT_EQ(in(dir.path(), {QStringLiteral("init")}).code, 0);
    const QByteArray head = exported(dir.path()).toUtf8();
    // withPosting relies on cutting exactly these three bytes from the end.
    ASSERT_TRUE(head.endsWith("\n}\n"));
    const auto withPosting = [&head](const QByteArray& posting) {
        // Drops the final newline, brace and newline, then appends a postings array holding one
        // entry and closes the object again.
        return head.left(head.size() - 3) + ",\n  \"postings\": [\n    " + posting + "\n  ]\n}\n";
    };
    // 2147483648 is one past the largest 32-bit signed integer, -1e300 is far out of range and 2.5
    // is not whole, so these three share the range message. 1e999 overflows a double and gets its
    // own message.
    const struct
    {
        QByteArray posting;
        QString problem;
    } cases[] = {
        {R"({"kind": "title", "tag": 2147483648, "text": "t", "time": "2026-12-01T08:00:00.000Z"})",
         QStringLiteral("postings[0].tag：应为 1 到 100 的整数")},
        {R"({"kind": "title", "tag": -1e300, "text": "t", "time": "2026-12-01T08:00:00.000Z"})",
         QStringLiteral("postings[0].tag：应为 1 到 100 的整数")},
        {R"({"kind": "title", "tag": 2.5, "text": "t", "time": "2026-12-01T08:00:00.000Z"})",
         QStringLiteral("postings[0].tag：应为 1 到 100 的整数")},
        {R"({"kind": "title", "tag": 1e999, "text": "t", "time": "2026-12-01T08:00:00.000Z"})",
         QStringLiteral("postings[0].tag：数字 1e999 超出了可以表示的范围")},
        {R"({"kind": "title", "tag": 1, "text": "t", "time": "2026-12-01T08:00:00"})",
         QStringLiteral("postings[0].time：应为 UTC 时间")},
        {R"({"kind": "title", "tag": 1, "text": "t", "time": "2026-12-01T08:00:00.000Z", "by": "me"})",
         QStringLiteral("postings[0]：未知的键 “by”")},
        {R"("a text")", QStringLiteral("postings[0]：应为对象")},
    };
    const auto before = treeState(dir.path());
    for (const auto& c : cases) {
        const CliRun r = imported(dir.path(), withPosting(c.posting));
        EXPECT_EQ(r.code, 1) << c.posting.toStdString();
        EXPECT_TRUE(r.err.contains(c.problem)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("什么也没有写入"))) << r.err.toStdString();
        // Each refused posting leaves the data directory as it was.
        EXPECT_EQ(treeState(dir.path()), before) << c.posting.toStdString();
    }
    // A document that is all postings ends at the hundredth problem.
    QByteArray many;
    // 100000 zeros, none of them an object, would give 100000 problems if reporting were not cut
    // short.
    for (int i = 0; i < 100000; ++i)
        many += (i ? ",0" : "0");
    const CliRun flood =
        imported(dir.path(), head.left(head.size() - 3) + ",\n  \"postings\": [" + many + "]\n}\n");
    EXPECT_EQ(flood.code, 1);
    // 100 problem lines leave room for at most three more lines, such as the notice that there are
    // too many problems.
    EXPECT_LE(flood.err.count(QLatin1Char('\n')), 103) << flood.err.left(300).toStdString();
    EXPECT_TRUE(flood.err.contains(QStringLiteral("问题太多"))) << flood.err.left(300).toStdString();
    // One that is not an object at all is refused at its first byte.
    const CliRun zeros = imported(dir.path(), "[" + many + "]");
    EXPECT_EQ(zeros.code, 1);
    EXPECT_TRUE(zeros.err.contains(QStringLiteral("以 “{” 开始"))) << zeros.err.toStdString();
    EXPECT_EQ(treeState(dir.path()), before);
}

TEST_F(DataExchangeTest, AnImportSaysInOneLineWhatItChanged)
{
    const QString a = dir.path();
    ASSERT_EQ(in(a, {QStringLiteral("init")}).code, 0);
    const QByteArray original = exported(a).toUtf8();
    DataDir = a;
    // One edit per store, so importing the original changes back exactly one entry in each file.
    editEveryStore();
    const CliRun back = imported(a, original);
    ASSERT_EQ(back.code, 0) << back.err.toStdString();
    // The title and article edits both fall on tag 7, so they count as one changed tag, with one
    // title and one article listed under it.
    EXPECT_EQ(back.out,
              QStringLiteral("已导入：改动了 1 个标签（BTData.dat 中 1 个的标题，WzData.dat 中 1 个的文章）、"
                             "AidData.dat 中 1 组信息、WebData.dat 中 1 条网址、SearchData.dat 中 1 "
                             "个关键词、mailData.dat 中 1 个帐号、ArticleData.dat 中 1 篇收藏文章；"
                             "文档不含发布记录，发布记录没有改动\n"));
    // A second import of the same document finds nothing to change and says so.
    const CliRun again = imported(a, original);
    EXPECT_EQ(again.out, QStringLiteral("已导入：数据文件没有改动；文档不含发布记录，发布记录没有改动\n"));
}

TEST_F(DataExchangeTest, AnExportWithALargeLogImportsBack)
{
    // Larger than what the document may hold besides its postings (16 MB),
    // so that the postings can only have been read as a stream; set
    // MORROWLEAF_LARGE_IMPORT_MB=150 for the size a log of a million
    // postings exports to (bench/import_large.sh measures that one).
    bool given = false;
    // given is set only when the variable holds a valid integer.
    const int megabytes = qEnvironmentVariableIntValue("MORROWLEAF_LARGE_IMPORT_MB", &given);
    // Otherwise, or for zero or less, the size is 20 MB: 20 × 1024 × 1024 = 20971520 bytes.
    const qint64 size = qint64(given && megabytes > 0 ? megabytes : 20) * 1024 * 1024;
    ASSERT_EQ(in(dir.path(), {QStringLiteral("init")}).code, 0);
    const QByteArray head = exported(dir.path()).toUtf8();
    QByteArray document = head.left(head.size() - 3) + ",\n  \"postings\": [";
    const QString article = QString(600, QChar(0x6587));
    qint64 count = 0;
    // Posting times run one second apart from this start and are written with milliseconds, in the
    // form the export uses.
    const QDateTime start = QDateTime::fromString(QStringLiteral("2026-01-01T00:00:00Z"), Qt::ISODate);
    // Postings are appended until the document reaches size, so count is known only afterwards;
    // the last one may carry it slightly past.
    while (document.size() < size) {
        const QString text = QStringLiteral("第 %1 篇").arg(count) + article;
        document +=
            QStringLiteral("%1\n    {\"kind\": \"article\", \"tag\": %2, \"text\": \"%3\", \"time\": \"%4\"}")
                .arg(count ? QStringLiteral(",") : QString())
                .arg(1 + count % 100)
                .arg(text, start.addMSecs(count * 1000).toString(Qt::ISODateWithMs))
                .toUtf8();
        ++count;
    }
    document += "\n  ]\n}\n";
    const QString fresh = other(QStringLiteral("fresh/MorrowleafData"));
    // The import goes into a directory that does not yet exist.
    const CliRun r = imported(fresh, document);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Every generated posting must be reported as new.
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("；发布记录新增 %1 条\n").arg(count))) << r.out.toStdString();
    // What export writes, import takes back, and export writes it again.
    EXPECT_TRUE(exported(fresh).toUtf8() == document);
    // A second import finds every posting already recorded and adds none.
    const CliRun again = imported(fresh, document);
    EXPECT_TRUE(again.out.endsWith(
        QStringLiteral("发布记录新增 0 条，文档中另有 %1 条已在记录中，没有重复添加\n").arg(count)))
        << again.out.toStdString();
}
