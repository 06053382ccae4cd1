// The command-line tool as a real process: output that cannot be written, a
// file size limit, imports killed at random moments (most of them inside
// their renames, slowed by a preloaded shim), recording batches killed while
// they print, a rename that fails, exports while imports run.
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

enum class Output
{
    Captured,   // to a file the test reads
    Full,       // /dev/full: every write fails with ENOSPC
    Closed,     // no standard output at all
    ClosedPipe, // a pipe whose reader has gone
    Pipe,       // a pipe the test reads from (m_pipe)
};

struct Launch
{
    QStringList args;
    Output output = Output::Captured;
    QByteArrayList environment; // "NAME=value", added or replacing
    bool slowRenames = false;   // preload the shim, each rename late (see renameDelay)
    rlim_t fileSizeLimit = RLIM_INFINITY;
    QString logName = QStringLiteral("run"); // standard output and error go to <logName>.out, .err
};

struct Finished
{
    int status = 0;
    QByteArray out;
    QString err;

    bool exitedWith(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
    std::string describe() const
    {
        const QString how = WIFEXITED(status)     ? QStringLiteral("exit %1").arg(WEXITSTATUS(status))
                            : WIFSIGNALED(status) ? QStringLiteral("signal %1").arg(WTERMSIG(status))
                                                  : QStringLiteral("status %1").arg(status);
        return (how + QStringLiteral(": ") + err).toStdString();
    }
};

// How long the shim holds up each rename, in milliseconds: 20, or what
// MORROWLEAF_SLOW_RENAME_MS says for a run by hand.
int renameDelay()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("MORROWLEAF_SLOW_RENAME_MS", &ok);
    return ok && ms >= 0 ? ms : 20;
}

class CliProcess : public ::testing::Test
{
protected:
    QString data() const { return m_root.filePath(QStringLiteral("MorrowleafData")); }
    QString path(const QString& name) const { return m_root.filePath(name); }

    // Starts the tool; its standard output and error go to files of the test.
    pid_t start(const Launch& l)
    {
        std::vector<QByteArray> words{QByteArray(MORROWLEAF_CLI)};
        for (const QString& a : l.args)
            words.push_back(QFile::encodeName(a));
        QByteArrayList env = l.environment;
        env.append("ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0");
        if (l.slowRenames) {
            env.append("LD_PRELOAD=" MORROWLEAF_RENAME_SHIM);
            if (!std::any_of(env.begin(), env.end(),
                             [](const QByteArray& e) { return e.startsWith("MORROWLEAF_SLOW"); }))
                env.append("MORROWLEAF_SLOW_RENAME_MS=" + QByteArray::number(renameDelay()));
        }
        for (char** e = environ; *e; ++e) {
            const QByteArray entry(*e);
            const QByteArray name = entry.left(entry.indexOf('=') + 1);
            if (!std::any_of(env.begin(), env.end(), [&](const QByteArray& x) { return x.startsWith(name); }))
                env.append(entry);
        }
        std::vector<char*> argv;
        for (QByteArray& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (QByteArray& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const QByteArray outFile = QFile::encodeName(path(l.logName + QStringLiteral(".out")));
        const QByteArray errFile = QFile::encodeName(path(l.logName + QStringLiteral(".err")));
        int broken[2] = {-1, -1};
        if (l.output == Output::ClosedPipe || l.output == Output::Pipe) {
            EXPECT_EQ(::pipe(broken), 0);
            if (l.output == Output::Pipe)
                m_pipe = broken[0];
            else
                ::close(broken[0]);
        }

        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(SIGPIPE, SIG_DFL);
            const int err = ::open(errFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, 2);
            switch (l.output) {
            case Output::Captured:
                ::dup2(::open(outFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
                break;
            case Output::Full:
                ::dup2(::open("/dev/full", O_WRONLY), 1);
                break;
            case Output::Closed:
                ::close(1);
                break;
            case Output::ClosedPipe:
            case Output::Pipe:
                if (broken[0] >= 0)
                    ::close(broken[0]);
                ::dup2(broken[1], 1);
                break;
            }
            if (l.fileSizeLimit != RLIM_INFINITY) {
                const rlimit limit{l.fileSizeLimit, l.fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        if (broken[1] >= 0)
            ::close(broken[1]);
        return pid;
    }

    Finished finish(pid_t pid, const QString& logName = QStringLiteral("run"))
    {
        Finished f;
        ::waitpid(pid, &f.status, 0);
        f.out = readBytes(path(logName + QStringLiteral(".out")));
        f.err = QString::fromUtf8(readBytes(path(logName + QStringLiteral(".err"))));
        QFile::remove(path(logName + QStringLiteral(".out")));
        return f;
    }

    // One read of the pipe of Output::Pipe, added to `into`; false at its end.
    bool readPipe(QByteArray& into) const
    {
        char bytes[16384];
        const ssize_t n = ::read(m_pipe, bytes, sizeof bytes);
        if (n > 0)
            into.append(bytes, n);
        return n > 0;
    }

    Finished run(const Launch& l) { return finish(start(l), l.logName); }
    Finished run(const QStringList& args) { return run(Launch{.args = args}); }
    Finished inData(const QStringList& args)
    {
        return run(QStringList{QStringLiteral("--data-dir"), data()} + args);
    }

    QByteArray exported()
    {
        const Finished f = inData({QStringLiteral("export")});
        EXPECT_TRUE(f.exitedWith(0)) << f.describe();
        return f.out;
    }

    // Two documents that differ in every one of the seven files, and what
    // export gives for each; the data directory holds the old one.
    void twoDocuments()
    {
        ASSERT_TRUE(inData({QStringLiteral("init")}).exitedWith(0));
        m_oldExport = exported();
        QJsonObject doc = QJsonDocument::fromJson(m_oldExport).object();
        const auto set = [&doc](const QString& part, const std::function<void(QJsonValueRef)>& change) {
            QJsonArray a = doc.value(part).toArray();
            change(a[0]);
            doc.insert(part, a);
        };
        set(QStringLiteral("tags"), [](QJsonValueRef tag) {
            QJsonObject t = tag.toObject();
            t.insert(QStringLiteral("name"), QStringLiteral("新的标签"));
            QJsonArray sentences = t.value(QStringLiteral("sentences")).toArray();
            sentences[0] = QJsonArray{QStringLiteral("新句一"), QStringLiteral("新句二"), QString()};
            t.insert(QStringLiteral("sentences"), sentences);
            tag = t;
        });
        set(QStringLiteral("info"), [](QJsonValueRef group) {
            QJsonArray g = group.toArray();
            g[0] = QStringLiteral("新的信息");
            group = g;
        });
        set(QStringLiteral("links"), [](QJsonValueRef link) {
            link = QJsonObject{{QStringLiteral("name"), QStringLiteral("新网址")},
                               {QStringLiteral("url"), QStringLiteral("http://example.org/")}};
        });
        set(QStringLiteral("keywords"), [](QJsonValueRef k) { k = QStringLiteral("新关键词"); });
        set(QStringLiteral("accounts"), [](QJsonValueRef a) {
            a = QJsonObject{{QStringLiteral("label"), QStringLiteral("新")},
                            {QStringLiteral("user"), QStringLiteral("u")},
                            {QStringLiteral("password"), QStringLiteral("p")},
                            {QStringLiteral("mailbox"), QStringLiteral("m")}};
        });
        set(QStringLiteral("clippings"), [](QJsonValueRef c) { c = QStringLiteral("新的文章"); });
        // Each document carries a posting log of its own, which goes with its files.
        const auto postings = [](const QString& text) {
            QJsonArray list;
            for (int i = 0; i < 3; ++i)
                list.append(QJsonObject{
                    {QStringLiteral("kind"), QStringLiteral("title")},
                    {QStringLiteral("tag"), 1 + i},
                    {QStringLiteral("text"), text + QString::number(i)},
                    {QStringLiteral("time"), QStringLiteral("2026-12-0%1T08:00:00.000Z").arg(i + 1)}});
            return list;
        };
        QJsonObject old = QJsonDocument::fromJson(m_oldExport).object();
        old.insert(QStringLiteral("postings"), postings(QStringLiteral("旧的发布")));
        doc.insert(QStringLiteral("postings"), postings(QStringLiteral("新的发布")));
        m_oldDocument = path(QStringLiteral("old.json"));
        m_newDocument = path(QStringLiteral("new.json"));
        writeBytes(m_oldDocument, QJsonDocument(old).toJson());
        writeBytes(m_newDocument, QJsonDocument(doc).toJson());
        // The directory starts as the old document has it.
        ASSERT_TRUE(inData({QStringLiteral("import"), m_oldDocument}).exitedWith(0));
        m_oldExport = exported();
        const QString other = path(QStringLiteral("other"));
        ASSERT_TRUE(run({QStringLiteral("--data-dir"), other, QStringLiteral("import"), m_newDocument})
                        .exitedWith(0));
        const Finished f = run({QStringLiteral("--data-dir"), other, QStringLiteral("export")});
        ASSERT_TRUE(f.exitedWith(0));
        m_newExport = f.out;
        ASSERT_NE(m_oldExport, m_newExport);
    }

    // The texts of the posting log, newest first.
    QByteArray postedTexts()
    {
        const Finished f =
            inData({QStringLiteral("history"), QStringLiteral("--format"), QStringLiteral("csv")});
        EXPECT_TRUE(f.exitedWith(0)) << f.describe();
        QByteArray texts;
        for (const QByteArray& line : f.out.split('\n'))
            texts += line.mid(line.lastIndexOf(',') + 1).trimmed() + ' ';
        return texts;
    }

    // The data directory's entries apart from the store files, the posting
    // log and the lock file.
    QStringList strays() const
    {
        QStringList names =
            QDir(data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeIf([](const QString& n) {
            return n == QStringLiteral(".morrowleaf.lock") ||
                   n.startsWith(QStringLiteral("PostLog.sqlite")) ||
                   (n.endsWith(QStringLiteral(".dat")) && !n.startsWith(QLatin1Char('.')));
        });
        return names;
    }

    QTemporaryDir m_root;
    int m_pipe = -1; // the reading end of Output::Pipe
    QByteArray m_oldExport;
    QByteArray m_newExport;
    QString m_oldDocument;
    QString m_newDocument;
};

// The imports that alternate two documents put each one's log in place of
// the other's, so that the log goes with the files.
const QString Replace = QStringLiteral("--replace-postings");

// A count from the environment, for longer runs by hand.
int countFromEnvironment(const char* name, int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok && n > 0 ? n : fallback;
}

} // namespace

TEST_F(CliProcess, EveryPrintingCommandFailsWhenItsOutputCannotBeWritten)
{
    ASSERT_TRUE(inData({QStringLiteral("init")}).exitedWith(0));
    const QString document = path(QStringLiteral("document.json"));
    writeBytes(document, exported());
    const QStringList commands[] = {
        {QStringLiteral("names")},
        {QStringLiteral("title"), QStringLiteral("--tag"), QStringLiteral("1"), QStringLiteral("--count"),
         QStringLiteral("3")},
        {QStringLiteral("article"), QStringLiteral("--tag"), QStringLiteral("1")},
        {QStringLiteral("pairs"), QStringLiteral("--tag"), QStringLiteral("2"), QStringLiteral("--format"),
         QStringLiteral("csv")},
        {QStringLiteral("stats"), QStringLiteral("--tag"), QStringLiteral("1")},
        {QStringLiteral("stats"), QStringLiteral("--tag"), QStringLiteral("1"), QStringLiteral("--json")},
        {QStringLiteral("account"), QStringLiteral("--count"), QStringLiteral("5")},
        {QStringLiteral("encode"), QStringLiteral("化妆品")},
        {QStringLiteral("export")},
        {QStringLiteral("import"), document, QStringLiteral("--dry-run")},
        {QStringLiteral("--help")},
        {QStringLiteral("--version")},
    };
    const struct
    {
        Output output;
        QString reason;
    } outputs[] = {
        {Output::Full, QStringLiteral("磁盘已满")},
        {Output::Closed, QStringLiteral("输出没有打开")},
    };
    for (const QStringList& command : commands) {
        const QStringList args = QStringList{QStringLiteral("--data-dir"), data()} + command;
        const std::string what = command.join(QLatin1Char(' ')).toStdString();
        const Finished fine = run(args);
        EXPECT_TRUE(fine.exitedWith(0)) << what << fine.describe();
        EXPECT_FALSE(fine.out.isEmpty()) << what;
        for (const auto& o : outputs) {
            const Finished f = run(Launch{.args = args, .output = o.output});
            EXPECT_TRUE(f.exitedWith(1)) << what << " " << f.describe();
            EXPECT_TRUE(f.err.contains(QStringLiteral("无法写出结果（标准输出）：") + o.reason))
                << what << " " << f.describe();
        }
        // A reader that has gone ends the tool with SIGPIPE, or it says so; never success.
        const Finished piped = run(Launch{.args = args, .output = Output::ClosedPipe});
        EXPECT_TRUE((WIFSIGNALED(piped.status) && WTERMSIG(piped.status) == SIGPIPE) ||
                    (piped.exitedWith(1) && piped.err.contains(QStringLiteral("无法写出结果"))))
            << what << " " << piped.describe();
    }
    EXPECT_TRUE(strays().isEmpty())
        << strays().join(' ').toStdString(); // nothing written where it should not be
}

TEST_F(CliProcess, BatchesPrintAsTheyAreMadeAndEndWhenTheirOutputIsLost)
{
    ASSERT_TRUE(inData({QStringLiteral("init")}).exitedWith(0));
    // Batches far too large to be made before they are printed (two billion
    // articles would take an hour): their first lines come at once, and a
    // failed write ends them.
    const QString huge = QStringLiteral("2000000000");
    const QStringList batches[] = {
        {QStringLiteral("article"), QStringLiteral("--tag"), QStringLiteral("1"), QStringLiteral("--count"),
         huge},
        {QStringLiteral("title"), QStringLiteral("--tag"), QStringLiteral("2"), QStringLiteral("--count"),
         huge, QStringLiteral("--format"), QStringLiteral("csv")},
        {QStringLiteral("pairs"), QStringLiteral("--tag"), QStringLiteral("1"), QStringLiteral("--count"),
         huge, QStringLiteral("--format"), QStringLiteral("json")},
        // Its digests are made first: 5,000,000 of them take about 110 MB.
        {QStringLiteral("article"), QStringLiteral("--tag"), QStringLiteral("1"), QStringLiteral("--unique"),
         QStringLiteral("--count"), QStringLiteral("5000000")},
    };
    for (const QStringList& batch : batches) {
        const QStringList args = QStringList{QStringLiteral("--data-dir"), data()} + batch;
        const std::string what = batch.join(QLatin1Char(' ')).toStdString();

        const Finished full = run(Launch{.args = args, .output = Output::Full});
        EXPECT_TRUE(full.exitedWith(1)) << what << " " << full.describe();
        EXPECT_TRUE(full.err.contains(QStringLiteral("磁盘已满"))) << what << " " << full.describe();

        const pid_t pid = start(Launch{.args = args, .output = Output::Pipe});
        QByteArray first;
        // A guard against a batch that never prints, not a measure of speed.
        pollfd reader{m_pipe, POLLIN, 0};
        while (!first.contains('\n') && ::poll(&reader, 1, 300000) == 1 && readPipe(first)) {
        }
        ::close(m_pipe);
        if (!first.contains('\n'))
            ::kill(pid, SIGKILL);
        const Finished ended = finish(pid);
        EXPECT_TRUE(first.contains('\n')) << what << ": nothing printed";
        EXPECT_TRUE((WIFSIGNALED(ended.status) && WTERMSIG(ended.status) == SIGPIPE) ||
                    (ended.exitedWith(1) && ended.err.contains(QStringLiteral("无法写出结果"))))
            << what << " " << ended.describe();
    }
}

TEST_F(CliProcess, AFileSizeLimitIsAMessageAndLeavesNothingBehind)
{
    twoDocuments();
    const auto before = treeState(data());
    // Room for the smaller files, not for the article file's 1.2 MB.
    const Finished imported =
        run(Launch{.args = {QStringLiteral("--data-dir"), data(), QStringLiteral("import"), m_newDocument},
                   .fileSizeLimit = 400 * 1024});
    EXPECT_TRUE(imported.exitedWith(1)) << imported.describe();
    EXPECT_TRUE(imported.err.contains(QStringLiteral("文件太大"))) << imported.describe();
    EXPECT_TRUE(imported.err.contains(QStringLiteral("WzData.dat"))) << imported.describe();
    EXPECT_EQ(treeState(data()), before);

    const QString target = path(QStringLiteral("out/export.json"));
    ASSERT_TRUE(QDir(m_root.path()).mkdir(QStringLiteral("out")));
    const Finished exported =
        run(Launch{.args = {QStringLiteral("--data-dir"), data(), QStringLiteral("export"),
                            QStringLiteral("--output"), target},
                   .fileSizeLimit = 100 * 1024});
    EXPECT_TRUE(exported.exitedWith(1)) << exported.describe();
    EXPECT_TRUE(exported.err.contains(QStringLiteral("文件太大"))) << exported.describe();
    EXPECT_TRUE(
        QDir(path(QStringLiteral("out"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(CliProcess, AFailingRenameInAnImportIsUndone)
{
    twoDocuments();
    const auto before = treeState(data());
    // The fourth store file's rename fails as a busy file (a mount over it) would.
    const Finished f =
        run(Launch{.args = {QStringLiteral("--data-dir"), data(), QStringLiteral("import"), m_newDocument},
                   .environment = {"MORROWLEAF_FAIL_RENAME=4", "MORROWLEAF_SLOW_RENAME_MS=0"},
                   .slowRenames = true});
    EXPECT_TRUE(f.exitedWith(1)) << f.describe();
    EXPECT_TRUE(f.err.contains(QStringLiteral("mailData.dat：文件正被占用"))) << f.describe();
    EXPECT_TRUE(f.err.contains(QStringLiteral("已撤销之前替换的 3 个文件，所有文件都保持原样")))
        << f.describe();
    EXPECT_EQ(treeState(data()), before); // no journal, no temporary file, every file as it was
    EXPECT_EQ(exported(), m_oldExport);
}

TEST_F(CliProcess, KilledImportsLeaveEveryFileOldOrEveryFileNew)
{
    twoDocuments();
    // Few enough for the test suite; MORROWLEAF_KILL_COUNT=1000 for a long run by hand.
    const int kills = countFromEnvironment("MORROWLEAF_KILL_COUNT", 24);
    const auto files = [this] {
        std::map<QString, QByteArray> bytes;
        for (const QString& name : QDir(data()).entryList({QStringLiteral("*.dat")}, QDir::Files))
            bytes[name] = readBytes(QDir(data()).filePath(name));
        return bytes;
    };
    const auto oldFiles = files();
    // How long a whole import takes with its renames slowed.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(run(Launch{.args = {QStringLiteral("--data-dir"), data(), QStringLiteral("import"),
                                    m_newDocument, Replace},
                           .slowRenames = true})
                    .exitedWith(0));
    const qint64 whole =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
    const auto newFiles = files();
    const QByteArray newPostings = postedTexts();
    ASSERT_EQ(oldFiles.size(), 7u);
    ASSERT_EQ(newFiles.size(), 7u);
    ASSERT_TRUE(newPostings.contains("新的发布")) << newPostings.toStdString();
    ASSERT_TRUE(run({QStringLiteral("--data-dir"), data(), QStringLiteral("import"), m_oldDocument, Replace})
                    .exitedWith(0));
    const QByteArray oldPostings = postedTexts();
    ASSERT_TRUE(oldPostings.contains("旧的发布")) << oldPostings.toStdString();
    ASSERT_TRUE(run({QStringLiteral("--data-dir"), data(), QStringLiteral("import"), m_newDocument, Replace})
                    .exitedWith(0));
    bool isNew = true;

    int mixed = 0;
    int journals = 0;
    int ended[2] = {0, 0}; // old, new
    const int endings[] = {SIGKILL, SIGKILL, SIGTERM, SIGKILL, SIGKILL, SIGHUP};
    const auto randomWait = [](qint64 upTo) {
        std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(upTo + 1)));
    };
    for (int k = 0; k < kills; ++k) {
        int renames[2];
        ASSERT_EQ(::pipe(renames), 0);
        const pid_t pid =
            start(Launch{.args = {QStringLiteral("--data-dir"), data(), QStringLiteral("import"),
                                  isNew ? m_oldDocument : m_newDocument, Replace},
                         .environment = {"MORROWLEAF_RENAME_NOTIFY_FD=" + QByteArray::number(renames[1])},
                         .slowRenames = true});
        ::close(renames[1]);
        if (k % 4 == 3) {
            randomWait(whole); // anywhere in the import
        } else {
            // Inside the change: from the journal's rename on, through the
            // seven slowed renames of the files, to the journal's removal.
            pollfd first{renames[0], POLLIN, 0};
            ::poll(&first, 1, static_cast<int>(3 * whole / 1000));
            randomWait(9 * 1000 * renameDelay() + 10000);
        }
        ::kill(pid, endings[k % std::size(endings)]);
        (void)finish(pid);
        ::close(renames[0]);
        journals += QFileInfo::exists(QDir(data()).filePath(QStringLiteral(".morrowleaf.journal"))) ? 1 : 0;

        // The next command finishes what the killed one left; then the seven
        // files are all old or all new, byte for byte.
        const bool fullExport = k % 10 == 9;
        const Finished next = inData({fullExport ? QStringLiteral("export") : QStringLiteral("names")});
        ASSERT_TRUE(next.exitedWith(0)) << next.describe();
        const auto now = files();
        if (now == oldFiles) {
            isNew = false;
        } else if (now == newFiles) {
            isNew = true;
        } else {
            ++mixed;
            QStringList changed;
            for (const auto& [name, bytes] : now)
                changed.append(
                    name + (bytes == newFiles.at(name) ? QStringLiteral(" new") : QStringLiteral(" old")));
            ADD_FAILURE() << "kill " << k << " left a mixed set: " << changed.join(", ").toStdString();
        }
        if (fullExport) {
            EXPECT_EQ(next.out, isNew ? m_newExport : m_oldExport);
        }
        // The posting log went with the files.
        EXPECT_EQ(postedTexts(), isNew ? newPostings : oldPostings) << "kill " << k;
        ++ended[isNew ? 1 : 0];
    }
    EXPECT_EQ(mixed, 0);
    // The next writer removes what the killed ones left.
    ASSERT_TRUE(inData({QStringLiteral("init")}).exitedWith(0));
    EXPECT_TRUE(strays().isEmpty()) << strays().join(' ').toStdString();
    std::cout << kills << " kills: " << journals << " left a journal to finish, " << ended[0]
              << " ended old, " << ended[1] << " new, " << mixed << " mixed (an import takes " << whole / 1000
              << " ms)\n";
}

TEST_F(CliProcess, ExportsDuringImportsSeeOneState)
{
    twoDocuments();
    // Few enough for the test suite; MORROWLEAF_EXPORT_COUNT=400 for a long run by hand.
    const int exports = countFromEnvironment("MORROWLEAF_EXPORT_COUNT", 16);
    // Imports run back to back in another process until the exports are done.
    const QString stop = path(QStringLiteral("stop"));
    const pid_t importer = ::fork();
    if (importer == 0) {
        // Until told, or until the test's folder is gone (a test that failed).
        for (int i = 0; !QFile::exists(stop) && QFile::exists(m_newDocument); ++i) {
            (void)run(Launch{.args = {QStringLiteral("--data-dir"), data(), QStringLiteral("import"),
                                      i % 2 ? m_oldDocument : m_newDocument, Replace},
                             .environment = {"MORROWLEAF_SLOW_RENAME_MS=10"},
                             .slowRenames = true,
                             .logName = QStringLiteral("importer")});
        }
        ::_exit(0);
    }
    int mixed = 0;
    std::set<QByteArray> seen;
    for (int e = 0; e < exports; ++e) {
        // Its seven files opened slowly, the export overlaps an import's renames.
        const Finished f =
            run(Launch{.args = {QStringLiteral("--data-dir"), data(), QStringLiteral("export")},
                       .environment = {"MORROWLEAF_SLOW_OPEN_MS=30", "MORROWLEAF_SLOW_RENAME_MS=0"},
                       .slowRenames = true});
        ASSERT_TRUE(f.exitedWith(0)) << f.describe();
        const QByteArray now = f.out;
        seen.insert(now);
        if (now != m_oldExport && now != m_newExport)
            ++mixed;
    }
    writeBytes(stop, "");
    ::waitpid(importer, nullptr, 0);
    EXPECT_EQ(mixed, 0);
    std::cout << exports << " exports during imports: " << mixed << " mixed, " << seen.size()
              << " different\n";
}

namespace {

// The texts of the log, oldest first (each a title of the sample tags).
QStringList loggedTexts(const QByteArray& historyJson)
{
    QStringList texts;
    for (const QByteArray& line : historyJson.split('\n')) {
        if (!line.isEmpty())
            texts.prepend(QJsonDocument::fromJson(line).object().value(QStringLiteral("text")).toString());
    }
    return texts;
}

} // namespace

TEST_F(CliProcess, ARecordingBatchWhoseOutputFailsRecordsNothingItCouldNotPrint)
{
    ASSERT_TRUE(inData({QStringLiteral("init")}).exitedWith(0));
    const QStringList batches[] = {
        {QStringLiteral("title"), QStringLiteral("--tag"), QStringLiteral("1"), QStringLiteral("--count"),
         QStringLiteral("100000"), QStringLiteral("--record")},
        {QStringLiteral("pairs"), QStringLiteral("--tag"), QStringLiteral("2"), QStringLiteral("--count"),
         QStringLiteral("3"), QStringLiteral("--record"), QStringLiteral("--format"), QStringLiteral("csv")},
    };
    for (const QStringList& batch : batches) {
        const std::string what = batch.join(QLatin1Char(' ')).toStdString();
        for (const Output output : {Output::Full, Output::Closed}) {
            const Finished f = run(
                Launch{.args = QStringList{QStringLiteral("--data-dir"), data()} + batch, .output = output});
            EXPECT_TRUE(f.exitedWith(1)) << what << " " << f.describe();
            const Finished history =
                inData({QStringLiteral("history"), QStringLiteral("--format"), QStringLiteral("json")});
            ASSERT_TRUE(history.exitedWith(0)) << history.describe();
            EXPECT_EQ(history.out, QByteArray()) << what;
        }
    }
}

TEST_F(CliProcess, KilledRecordingBatchesLogAtMostTheTextsThatReachedTheOutput)
{
    ASSERT_TRUE(inData({QStringLiteral("init")}).exitedWith(0));
    // Few enough for the test suite; MORROWLEAF_KILL_COUNT=200 for a long run by hand.
    const int kills = countFromEnvironment("MORROWLEAF_KILL_COUNT", 12);
    int printedNotLogged = 0;
    qint64 printedMost = 0;
    for (int k = 0; k < kills; ++k) {
        ASSERT_TRUE(inData({QStringLiteral("history"), QStringLiteral("--clear")}).exitedWith(0));
        const pid_t pid = start(Launch{
            .args = {QStringLiteral("--data-dir"), data(), QStringLiteral("title"), QStringLiteral("--tag"),
                     QStringLiteral("1"), QStringLiteral("--count"), QStringLiteral("1000000"),
                     QStringLiteral("--record"), QStringLiteral("--format"), QStringLiteral("json")},
            .output = Output::Pipe});
        // Read for a while, slowly at times, so that the tool is killed
        // while it writes, while it waits for the reader, and while it records.
        QByteArray printed;
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(20 + QRandomGenerator::global()->bounded(400));
        while (std::chrono::steady_clock::now() < until) {
            pollfd reader{m_pipe, POLLIN, 0};
            if (::poll(&reader, 1, 10) == 1 && !readPipe(printed))
                break;
            if (k % 3 == 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::kill(pid, k % 2 ? SIGKILL : SIGTERM);
        // What the tool wrote before it ended is all in the pipe.
        while (readPipe(printed)) {
        }
        ::close(m_pipe);
        (void)finish(pid);
        QStringList lines;
        for (const QByteArray& line : printed.split('\n')) {
            if (line.endsWith('}'))
                lines.append(
                    QJsonDocument::fromJson(line).object().value(QStringLiteral("title")).toString());
        }
        const Finished history =
            inData({QStringLiteral("history"), QStringLiteral("--format"), QStringLiteral("json")});
        ASSERT_TRUE(history.exitedWith(0)) << history.describe();
        const QStringList logged = loggedTexts(history.out);
        // The log holds the first texts printed, in order, and none beyond them.
        ASSERT_LE(logged.size(), lines.size()) << "kill " << k;
        EXPECT_EQ(logged, lines.mid(0, logged.size())) << "kill " << k;
        printedNotLogged += logged.size() < lines.size() ? 1 : 0;
        printedMost = std::max<qint64>(printedMost, lines.size());
    }
    std::cout << kills << " kills of a recording batch: the log never held a text that was not printed; "
              << printedNotLogged << " ended with texts printed but not yet logged (up to " << printedMost
              << " texts printed)\n";
}
