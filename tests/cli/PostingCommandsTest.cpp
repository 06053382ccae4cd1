/*
 * Drives the command-line program through CliTest's run() to check how postings are recorded in
 * the post log and then used. Covered are --record, --unposted and the stats counts, history
 * listing and clearing, behaviour when the log file is not a database, and its --repair. Export
 * and import are checked to carry the log along with the document. Several tests point commands at
 * a second data directory with --data-dir. Import is checked as all-or-nothing by installing a
 * FileSetCommit fault hook that fails, or kills the process at, a chosen rename, then inspecting
 * the log and journal left behind.
 */
#include "article/ArticleStore.h"
#include "cli/CliFixture.h"
#include "core/FileSetCommit.h"
#include "core/SharedState.h"
#include "postings/PostLog.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <array>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class PostingCommandsTest : public CliTest
{
protected:
    // Runs a command that must exit 0 and returns its output lines as a set, so repeats and order
    // are dropped.
    QSet<QString> lines(const QStringList& command)
    {
        const CliRun r = run(command);
        EXPECT_EQ(r.code, 0) << command.join(' ').toStdString() << r.err.toStdString();
        return QSet<QString>(r.lines.begin(), r.lines.end());
    }

    // The texts of the log, as `history --format json` lists them.
    QStringList history(const QStringList& extra = {})
    {
        const CliRun r =
            run(QStringList{QStringLiteral("history"), QStringLiteral("--format"), QStringLiteral("json")} +
                extra);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // Each output line is one JSON object; only its text field is kept, in the order printed.
        QStringList texts;
        for (const QString& line : r.lines)
            texts.append(
                QJsonDocument::fromJson(line.toUtf8()).object().value(QStringLiteral("text")).toString());
        return texts;
    }
};

TEST_F(PostingCommandsTest, UnpostedTakesExactlyTheTextsNeverPostedAndRefusesPastThem)
{
    initData();
    // Tag 8: two equal wordings of three, and two sentences whose wordings
    // join alike (ab+c and a+bc): six different articles, drawn unevenly.
    saveArticles(8, {{1, {"同。", "同。", "异。"}}, {2, {"ab", "a", ""}}, {3, {"c", "bc", ""}}});
    // total is how many distinct texts the tag gives for the kind. recorded is how many texts
    // --record prints before the checks; these may repeat, so the posted set can be smaller than
    // recorded.
    const struct
    {
        const char* kind;
        const char* tag;
        int total;
        int recorded; // texts printed with --record before (repeats possible)
    } cases[] = {
        {"title", "1", 21, 0},
        {"title", "1", 21, 8},
        {"article", "8", 6, 3},
        {"title", "1", 21, 40}, // most likely every title
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.recorded));
        // The log is cleared for every case, so recordings from the previous case don't count as
        // posted.
        ASSERT_EQ(run({QStringLiteral("history"), QStringLiteral("--clear")}).code, 0);
        // Every text the tag gives, by brute force.
        const QSet<QString> all = lines(args({c.kind, "--tag", c.tag, "--unique", "--count"}) +
                                        QStringList{QString::number(c.total)});
        // --unique with --count total must yield exactly total distinct lines, which pins down the
        // full set of texts.
        ASSERT_EQ(all.size(), c.total);
        QSet<QString> posted;
        // Nothing is recorded in the first case, so every text stays unposted.
        if (c.recorded > 0)
            posted = lines(args({c.kind, "--tag", c.tag, "--record", "--count"}) +
                           QStringList{QString::number(c.recorded)});
        // posted is a set, so a text printed twice counts once, and unposted is whatever remains
        // of all.
        const QSet<QString> unposted = all - posted;
        // None of these runs uses --record, so the log and the unposted set stay the same for
        // every k.
        for (int k = 1; k <= unposted.size(); ++k) {
            const CliRun r = run(args({c.kind, "--tag", c.tag, "--unposted", "--count"}) +
                                 QStringList{QString::number(k)});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            const QSet<QString> got(r.lines.begin(), r.lines.end());
            EXPECT_EQ(got.size(), k); // each text once
            // QSet::contains given a set checks that every text printed is among the unposted
            // ones.
            EXPECT_TRUE(unposted.contains(got)) << k;
            if (k == unposted.size()) {
                EXPECT_EQ(got, unposted);
            }
        }
        // One more than there are: nothing printed, the figure told, exit 1.
        const CliRun refused = run(args({c.kind, "--tag", c.tag, "--unposted", "--count"}) +
                                   QStringList{QString::number(unposted.size() + 1)});
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.out.isEmpty());
        // The count is matched with a space on each side, so that it isn't found inside a larger
        // number.
        EXPECT_TRUE(refused.err.contains(QStringLiteral(" %1 ").arg(unposted.size())))
            << refused.err.toStdString();
        // The counts agree.
        const CliRun stats = run(args({"stats", "--tag", c.tag, "--json"}));
        const QJsonObject o = QJsonDocument::fromJson(stats.out.toUtf8()).object();
        // The stats keys are the kind plus an s, e.g. titles or articles.
        const QString key = QString::fromLatin1(c.kind) + QLatin1Char('s');
        EXPECT_EQ(o.value(QStringLiteral("posted")).toObject().value(key).toInt(), posted.size());
        EXPECT_EQ(o.value(QStringLiteral("unposted")).toObject().value(key).toInt(), unposted.size());
    }
}

TEST_F(PostingCommandsTest, RecordedBatchesAreListedNewestFirstAndClearedSayingHowMany)
{
    initData();
    // Each pair records two texts, so three pairs give 6 postings. With the 1 title and 2 articles
    // below, the log holds 9.
    const CliRun pairs = run(args({"pairs", "--tag", "2", "--count", "3", "--record", "--format", "json"}));
    ASSERT_EQ(pairs.code, 0) << pairs.err.toStdString();
    const CliRun title = run(args({"title", "--tag", "1", "--record"}));
    ASSERT_EQ(title.code, 0);
    const CliRun article = run(args({"article", "--tag", "1", "--count", "2", "--unique", "--record"}));
    ASSERT_EQ(article.code, 0);
    // A batch without --record leaves the log alone.
    ASSERT_EQ(run(args({"title", "--tag", "1", "--count", "5"})).code, 0);

    const QStringList all = history();
    ASSERT_EQ(all.size(), 3 * 2 + 1 + 2);
    // Newest first: the articles, then the title, then the pairs.
    EXPECT_EQ(QSet<QString>(all.begin(), all.begin() + 2),
              QSet<QString>(article.lines.begin(), article.lines.end()));
    // The two articles come from one batch, so only their set is compared. The title is the next
    // entry after them.
    EXPECT_EQ(all[2], title.lines[0]);
    // Tag 2 holds only the pair postings.
    EXPECT_EQ(history(args({"--tag", "2"})).size(), 6);
    // An early --since keeps all 9 entries; a far-off one keeps none.
    EXPECT_EQ(history(args({"--since", "2000-01-01"})).size(), 9);
    EXPECT_TRUE(history(args({"--since", "2999-01-01"})).isEmpty());

    // Text for people (local time, the kind in words), CSV with a header.
    const CliRun text = run(args({"history", "--tag", "1"}));
    // Tag 1 has the two articles and one title. The title is the oldest, so it is the last line,
    // with the tag and the kind word between tabs before its text.
    ASSERT_EQ(text.lines.size(), 3);
    EXPECT_TRUE(text.lines[2].contains(QStringLiteral("\t1\t标题\t") + title.lines[0]))
        << text.out.toStdString();
    const CliRun csv = run(args({"history", "--tag", "1", "--format", "csv"}));
    // The CSV header line ends with CRLF.
    EXPECT_TRUE(csv.out.startsWith(QStringLiteral("time,tag,kind,text\r\n")));

    // Clearing by tag removes only the 6 pair postings and prints that count. Clearing the rest
    // then reports 3.
    const CliRun cleared = run(args({"history", "--clear", "--tag", "2"}));
    EXPECT_EQ(cleared.code, 0);
    EXPECT_EQ(cleared.out, QStringLiteral("已清除 6 条发布记录\n"));
    EXPECT_EQ(history().size(), 3);
    EXPECT_EQ(run(args({"history", "--clear"})).out, QStringLiteral("已清除 3 条发布记录\n"));

    // Each row is a usage error that must exit 2 with stderr naming the offending part. The rows
    // cover an unparsed date, tag 0, --repair combined with --clear or --tag, and --max-shared
    // with --unposted.
    const struct
    {
        QStringList command;
        const char* message;
    } usage[] = {
        {args({"history", "--since", "昨天"}), "日期"},
        {args({"history", "--tag", "0"}), "标签编号"},
        {args({"history", "--clear", "--repair"}), "--repair"},
        {args({"history", "--repair", "--tag", "1"}), "--repair"},
        {args({"article", "--tag", "1", "--unposted", "--max-shared", "50"}), "--max-shared"},
    };
    for (const auto& u : usage) {
        const CliRun r = run(u.command);
        EXPECT_EQ(r.code, 2) << u.command.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(u.message))) << r.err.toStdString();
    }
}

TEST_F(PostingCommandsTest, AGarbageLogIsToldWhileBatchesGoOnAndOnlyRepairReplacesIt)
{
    initData();
    const QString file = dir.file(PostLog::fileName());
    const QByteArray garbage = QByteArray("not a database, just bytes ").repeated(300);
    // The log file is overwritten with bytes that are not a database.
    writeBytes(file, garbage);

    // The batch is printed whole; the log's state is told and the exit code says so.
    const CliRun recorded = run(args({"title", "--tag", "1", "--count", "3", "--record"}));
    // The batch output still comes out whole. Only exit code 1 and stderr, which names the damage
    // and points to history --repair, tell of the log's state.
    EXPECT_EQ(recorded.code, 1);
    EXPECT_EQ(recorded.lines.size(), 3);
    EXPECT_TRUE(recorded.err.contains(QStringLiteral("已损坏"))) << recorded.err.toStdString();
    EXPECT_TRUE(recorded.err.contains(QStringLiteral("history --repair"))) << recorded.err.toStdString();
    const CliRun stats = run(args({"stats", "--tag", "1"}));
    EXPECT_EQ(stats.code, 1);
    // stats still prints the distinct-title count as its first line even though it exits 1.
    EXPECT_TRUE(stats.out.startsWith(QStringLiteral("不同的标题：21\n")));
    for (const QStringList& command :
         {args({"history"}), args({"history", "--clear"}), args({"title", "--tag", "1", "--unposted"})}) {
        const CliRun r = run(command);
        EXPECT_EQ(r.code, 1) << command.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("已损坏"))) << r.err.toStdString();
    }
    // None of the commands above rewrote the damaged file.
    EXPECT_EQ(readBytes(file), garbage);

    const CliRun repaired = run(args({"history", "--repair"}));
    ASSERT_EQ(repaired.code, 0) << repaired.err.toStdString();
    // Repair sets the damaged file aside under a PostLog.sqlite.damaged- name. Exactly one such
    // file must exist, be named in the output, and still hold the original bytes.
    const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("PostLog.sqlite.damaged-*")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(repaired.out.contains(kept[0])) << repaired.out.toStdString();
    EXPECT_EQ(readBytes(dir.file(kept[0])), garbage);
    // After repair, recording works again, and the new log holds just that one posting.
    EXPECT_EQ(run(args({"title", "--tag", "1", "--record"})).code, 0);
    EXPECT_EQ(history().size(), 1);
    // A second repair finds the log sound and says no repair is needed.
    EXPECT_EQ(run(args({"history", "--repair"})).out, QStringLiteral("发布记录完好，不需要修复\n"));
}

TEST_F(PostingCommandsTest, ExportCarriesTheLogAndImportTakesItBackAllOrNothing)
{
    initData();
    const QString a = dir.path();
    // No log: the document has no postings, and exporting makes no log.
    const CliRun bare = run({QStringLiteral("export")});
    // Before anything is recorded, export leaves the postings key out and does not create the log
    // file.
    EXPECT_FALSE(QJsonDocument::fromJson(bare.out.toUtf8()).object().contains(QStringLiteral("postings")));
    EXPECT_FALSE(QFileInfo::exists(dir.file(PostLog::fileName())));

    // Two pairs record 4 texts under tag 3, which is what the exported postings must hold.
    ASSERT_EQ(run(args({"pairs", "--tag", "3", "--count", "2", "--record"})).code, 0);
    const QStringList postedInA = history();
    const CliRun exported = run({QStringLiteral("export")});
    ASSERT_EQ(exported.code, 0);
    const QJsonObject document = QJsonDocument::fromJson(exported.out.toUtf8()).object();
    const QJsonArray postings = document.value(QStringLiteral("postings")).toArray();
    ASSERT_EQ(postings.size(), 4);
    EXPECT_EQ(postings[0].toObject().value(QStringLiteral("tag")).toInt(), 3);

    // Into a directory whose log holds something else.
    const QString b = QDir(dir.root()).filePath(QStringLiteral("other"));
    const QString documentFile = QDir(dir.root()).filePath(QStringLiteral("document.json"));
    writeBytes(documentFile, exported.out.toUtf8());
    const auto inB = [&](const QStringList& command) {
        // inB runs the same commands against directory b by naming it with --data-dir.
        return run(QStringList{QStringLiteral("--data-dir"), b} + command, false);
    };
    ASSERT_EQ(inB({QStringLiteral("init")}).code, 0);
    // b gets its own posting, so the checks below can tell whether b's log changed.
    ASSERT_EQ(inB(args({"title", "--tag", "2", "--record"})).code, 0);
    const auto historyOfB = [&] {
        QStringList texts;
        for (const QString& line : inB(args({"history", "--format", "json"})).lines)
            texts.append(
                QJsonDocument::fromJson(line.toUtf8()).object().value(QStringLiteral("text")).toString());
        return texts;
    };
    const QStringList before = historyOfB();

    // A rename that fails half way: the seven files and the log stay as they were.
    int renames = 0;
    // The hook fails the fourth Rename step with EIO and passes every other step. It is removed
    // right after, so the later imports in this test run without it.
    FileSetCommit::setFaultHook([&](FileSetCommit::Step step, int) {
        return step == FileSetCommit::Step::Rename && ++renames == 4 ? EIO : 0;
    });
    const CliRun failed = inB({QStringLiteral("import"), documentFile});
    FileSetCommit::setFaultHook({});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(historyOfB(), before);
    // The failed import must leave no staged log file in b.
    EXPECT_FALSE(QFileInfo::exists(QDir(b).filePath(PostLog::stagedName())));

    // A posting the document gets wrong: nothing is written.
    QJsonObject bad = document;
    QJsonArray badPostings = postings;
    QJsonObject first = badPostings[0].toObject();
    // A kind the importer rejects makes the whole document invalid. The error names the JSON path
    // postings[0].kind, and b's log stays as it was.
    first.insert(QStringLiteral("kind"), QStringLiteral("poem"));
    badPostings[0] = first;
    bad.insert(QStringLiteral("postings"), badPostings);
    writeBytes(documentFile, QJsonDocument(bad).toJson());
    const CliRun refused = inB({QStringLiteral("import"), documentFile});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("postings[0].kind"))) << refused.err.toStdString();
    EXPECT_EQ(historyOfB(), before);

    // The good document, its postings in place of B's: the log is A's.
    writeBytes(documentFile, exported.out.toUtf8());
    // With --replace-postings, b's own posting is dropped and the log becomes exactly A's, so b's
    // export matches A's export byte for byte.
    const CliRun done = inB({QStringLiteral("import"), documentFile, QStringLiteral("--replace-postings")});
    ASSERT_EQ(done.code, 0) << done.err.toStdString();
    EXPECT_EQ(historyOfB(), postedInA);
    EXPECT_EQ(inB({QStringLiteral("export")}).out, exported.out);
    (void)a;
}

TEST_F(PostingCommandsTest, HistoryFinishesAStoppedImportBeforeItListsOrClears)
{
    // Each case starts from an import stopped among its renames, as a kill
    // there stops it: the journal is left, the document's postings not yet
    // in the log.
    const struct
    {
        QStringList command;
        QString out;    // what it prints
        int afterwards; // postings in the log once a later command has run
    } cases[] = {
        {args({"history", "--clear"}), QStringLiteral("已清除 8 条发布记录\n"), 0},
        {args({"history", "--clear", "--tag", "2"}), QStringLiteral("已清除 5 条发布记录\n"), 3},
    };
    // n gives each case its own data directory under the root.
    int n = 0;
    for (const auto& c : cases) {
        const QString data = QDir(dir.root()).filePath(QStringLiteral("case%1").arg(++n));
        const auto in = [&](const QStringList& command) {
            return run(QStringList{QStringLiteral("--data-dir"), data} + command, false);
        };
        ASSERT_EQ(in({QStringLiteral("init")}).code, 0);
        ASSERT_EQ(in(args({"title", "--tag", "1", "--count", "3", "--record"})).code, 0);
        QJsonObject document = QJsonDocument::fromJson(in({QStringLiteral("export")}).out.toUtf8()).object();
        QJsonArray postings = document.value(QStringLiteral("postings")).toArray();
        // Five article postings under tag 2 are added to the three recorded titles, 8 in all.
        // Clearing everything then reports 8, while clearing tag 2 reports 5 and leaves 3.
        for (int i = 1; i <= 5; ++i)
            postings.append(
                QJsonObject{{QStringLiteral("kind"), QStringLiteral("article")},
                            {QStringLiteral("tag"), 2},
                            {QStringLiteral("text"), QStringLiteral("导入的第 %1 篇").arg(i)},
                            {QStringLiteral("time"), QStringLiteral("2026-12-0%1T08:00:00.000Z").arg(i)}});
        document.insert(QStringLiteral("postings"), postings);
        const QString file = QDir(dir.root()).filePath(QStringLiteral("document.json"));
        writeBytes(file, QJsonDocument(document).toJson());
        // The import runs in a forked child, so stopping it with _exit at the third rename leaves
        // the journal behind without ending the test process.
        const pid_t child = ::fork();
        if (child == 0) {
            int renames = 0;
            FileSetCommit::setFaultHook([&renames](FileSetCommit::Step step, int) {
                if (step == FileSetCommit::Step::Rename && ++renames == 3)
                    ::_exit(9);
                return 0;
            });
            (void)in({QStringLiteral("import"), file});
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Exit status 9 proves the hook fired; a child that finished the import would exit 0.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
        ASSERT_TRUE(FileSetCommit::hasJournal(data));

        // The history command must first finish the stopped import: the printed counts include the
        // 5 imported articles.
        const CliRun r = in(c.command);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.command.join(' ').toStdString();
        // What was cleared stays cleared: nothing is left to finish later.
        EXPECT_FALSE(FileSetCommit::hasJournal(data));
        // names runs as a later command. History afterwards shows the cleared postings did not
        // come back once the journal was gone.
        ASSERT_EQ(in({QStringLiteral("names")}).code, 0);
        EXPECT_EQ(in(args({"history"})).lines.size(), c.afterwards) << c.command.join(' ').toStdString();
    }
}

TEST_F(PostingCommandsTest, ImportMergesThePostingsAndKeepsThoseMadeSinceTheExport)
{
    initData();
    ASSERT_EQ(run(args({"pairs", "--tag", "3", "--count", "2", "--record"})).code, 0);
    const QByteArray exported = run({QStringLiteral("export")}).out.toUtf8();
    const QString file = QDir(dir.root()).filePath(QStringLiteral("document.json"));
    writeBytes(file, exported);
    // After the export, a title copied in the desktop program.
    ASSERT_EQ(PostLog(dir.path()).record(5, PostKind::Title, QStringLiteral("导出之后复制的标题")),
              QString());
    const QStringList before = history();
    ASSERT_EQ(before.size(), 5);

    // Importing the same document merges. Its 4 postings are already logged, so none are added,
    // and the title recorded later is kept.
    const CliRun merged = run({QStringLiteral("import"), file});
    ASSERT_EQ(merged.code, 0) << merged.err.toStdString();
    EXPECT_EQ(merged.out,
              QStringLiteral("已导入：数据文件没有改动；发布记录新增 0 条，文档中另有 4 条已在记录中，"
                             "没有重复添加\n"));
    EXPECT_EQ(history(), before);
    PostedMark mark;
    ASSERT_EQ(PostLog(dir.path()).markOf(PostKind::Title, QStringLiteral("导出之后复制的标题"), &mark),
              QString());
    // The title's mark shows it was recorded once, neither lost nor doubled by the merge.
    EXPECT_EQ(mark.times, 1);

    // Into a new directory, twice: the document's postings, once.
    const QString fresh = QDir(dir.root()).filePath(QStringLiteral("fresh"));
    const auto inFresh = [&](const QStringList& command) {
        return run(QStringList{QStringLiteral("--data-dir"), fresh} + command, false);
    };
    // In a new directory, the first import creates the data files and adds all 4 postings.
    const CliRun first = inFresh({QStringLiteral("import"), file});
    EXPECT_TRUE(first.out.endsWith(QStringLiteral("；发布记录新增 4 条\n"))) << first.out.toStdString();
    EXPECT_TRUE(first.out.startsWith(QStringLiteral("已导入：新建了 SearchData.dat、")))
        << first.out.toStdString();
    // A second import adds nothing, so exporting from the new directory gives exactly the original
    // document.
    ASSERT_EQ(inFresh({QStringLiteral("import"), file}).code, 0);
    EXPECT_EQ(inFresh({QStringLiteral("export")}).out.toUtf8(), exported);

    // --replace-postings: the log becomes the document's, as before merging was.
    const CliRun replaced = run({QStringLiteral("import"), file, QStringLiteral("--replace-postings")});
    ASSERT_EQ(replaced.code, 0) << replaced.err.toStdString();
    EXPECT_EQ(replaced.out,
              QStringLiteral("已导入：数据文件没有改动；发布记录换成了文档中的 4 条（原有 5 条）\n"));
    EXPECT_EQ(history(), before.mid(1));
}

} // namespace
