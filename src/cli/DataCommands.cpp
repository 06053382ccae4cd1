#include "cli/DataCommands.h"

#include "accounts/AccountStore.h"
#include "article/ArticleStore.h"
#include "assist/InfoStore.h"
#include "cli/DataDocument.h"
#include "cli/DataTransfer.h"
#include "cli/ReadableData.h"
#include "cli/TerminalText.h"
#include "clippings/ClipStore.h"
#include "core/DataDirAccess.h"
#include "core/FileSafety.h"
#include "core/FileSetCommit.h"
#include "core/ReplacementFile.h"
#include "core/SharedState.h"
#include "core/StoreMessages.h"
#include "core/SystemError.h"
#include "links/LinkStore.h"
#include "postings/PostLog.h"
#include "search/KeywordStore.h"
#include "title/TitleStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// A document to import is read as a stream, its postings in memory one at a
// time: this bounds only how long it takes (about 13 million postings; an
// export of a full data set without postings is under 3 MB).
constexpr qint64 DocumentLimit = 2048LL * 1024 * 1024;

int dataError(CommandIo& io, const StoreResult& result)
{
    return io.fail(ExitCode::DataError, result.message());
}

// Why --output may not go to `path`: it exists and is not a regular file.
// A link is refused too, wherever it leads: the export replaces the name.
QString outputProblem(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    const QString kind = S_ISLNK(st.st_mode)    ? QStringLiteral("符号链接")
                         : S_ISDIR(st.st_mode)  ? QStringLiteral("目录")
                         : S_ISFIFO(st.st_mode) ? QStringLiteral("命名管道（FIFO）")
                         : S_ISSOCK(st.st_mode) ? QStringLiteral("套接字")
                         : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? QStringLiteral("设备文件")
                                                                      : QStringLiteral("特殊文件");
    return QStringLiteral("--output 的目标 %1 是%2，不是普通文件；导出只写入普通文件或新文件，请换一个文件名")
        .arg(path, kind);
}

// Reads the document, its problems told; `posting` gets each posting.
// Nothing when it has a problem (or cannot be read).
std::optional<DataSnapshot> readDocument(const QString& name, CommandIo& io,
                                         const std::function<void(const Posting&)>& posting,
                                         bool* hasPostings)
{
    QFile file;
    if (const QString reason = openUserFile(name, DocumentLimit, &file); !reason.isEmpty()) {
        dataError(io, StoreResult::failure(QStringLiteral("无法读取文件 %1：%2").arg(name, reason)));
        return std::nullopt;
    }
    QStringList problems;
    std::optional<DataSnapshot> snapshot = DataDocument::read(file, &problems, posting, hasPostings);
    if (!snapshot) {
        for (const QString& p : problems)
            complain(io.err, p);
        complain(io.err, QStringLiteral("文档中有 %1 处问题，什么也没有写入").arg(problems.size()));
    }
    return snapshot;
}

// The one line an import ends with: what changed in the files and in the
// posting log.
QString importSummary(const DataTransfer::Changes& changes, const DataTransfer::Present& present,
                      bool hasPostings, const PostLog::ImportOutcome& postings)
{
    using File = DataSnapshot::File;
    const auto name = [](File f) { return DataTransfer::fileName(f); };
    QStringList created;
    QStringList changed;
    const int titles = changes.records[int(File::Titles)];
    const int articles = changes.records[int(File::Articles)];
    for (int f = 0; f < DataSnapshot::FileCount; ++f) {
        if (!present[f])
            created.append(name(File(f)));
    }
    if (changes.tags > 0) {
        QStringList which;
        if (titles > 0 && present[int(File::Titles)])
            which.append(QStringLiteral("%1 中 %2 个的标题").arg(name(File::Titles)).arg(titles));
        if (articles > 0 && present[int(File::Articles)])
            which.append(QStringLiteral("%1 中 %2 个的文章").arg(name(File::Articles)).arg(articles));
        if (!which.isEmpty())
            changed.append(
                QStringLiteral("%1 个标签（%2）").arg(changes.tags).arg(which.join(QStringLiteral("，"))));
    }
    const struct
    {
        File file;
        const char* unit;
    } others[] = {{File::Info, "组信息"},
                  {File::Links, "条网址"},
                  {File::Keywords, "个关键词"},
                  {File::Accounts, "个帐号"},
                  {File::Clippings, "篇收藏文章"}};
    for (const auto& o : others) {
        if (present[int(o.file)] && changes.records[int(o.file)] > 0)
            changed.append(QStringLiteral("%1 中 %2 %3")
                               .arg(name(o.file))
                               .arg(changes.records[int(o.file)])
                               .arg(QString::fromUtf8(o.unit)));
    }
    QStringList files;
    if (!created.isEmpty())
        files.append(QStringLiteral("新建了 %1").arg(created.join(QStringLiteral("、"))));
    if (!changed.isEmpty())
        files.append(QStringLiteral("改动了 %1").arg(changed.join(QStringLiteral("、"))));
    const QString filePart =
        files.isEmpty() ? QStringLiteral("数据文件没有改动") : files.join(QStringLiteral("，"));
    QString postingPart;
    if (!hasPostings)
        postingPart = QStringLiteral("文档不含发布记录，发布记录没有改动");
    else if (postings.mode == PostLog::ImportMode::Replace)
        postingPart = QStringLiteral("发布记录换成了文档中的 %1 条（原有 %2 条）")
                          .arg(postings.added)
                          .arg(postings.replaced);
    else if (postings.kept == 0)
        postingPart = QStringLiteral("发布记录新增 %1 条").arg(postings.added);
    else
        postingPart = QStringLiteral("发布记录新增 %1 条，文档中另有 %2 条已在记录中，没有重复添加")
                          .arg(postings.added)
                          .arg(postings.kept);
    return QStringLiteral("已导入：%1；%2\n").arg(filePart, postingPart);
}

} // namespace

int DataCommands::init(const ParsedOptions&, CommandIo& io)
{
    // A journal left by a stopped import is finished before any file is
    // created, and the lock is held until the last one is.
    DataDirAccess access(DataDir);
    if (QFileInfo(DataDir).isDir() && dataDirProblem(DataDir).isEmpty()) {
        if (const QString problem = access.forWriting(); !problem.isEmpty())
            return dataError(io, StoreResult::failure(problem));
    }
    // The order in which the program's windows create their files at start-up.
    StoreResult all;
    const auto step = [&](StoreResult result) {
        if (!result.ok())
            complain(io.err, result.message());
        all.merge(result);
    };
    step(KeywordStore().ensureAndLoad());
    step(LinkStore().ensureAndLoad());
    step(ClipStore().ensureAndLoad());
    step(AccountStore().ensureAndLoad());
    step(TitleStore().ensureAndLoad());
    step(ArticleStore().ensureAndLoad());
    step(InfoStore().ensureAndLoad());
    return all.ok() ? ExitCode::Done : ExitCode::DataError;
}

int DataCommands::names(const ParsedOptions&, CommandIo& io)
{
    DataDirAccess access(DataDir);
    if (const QString problem = openForReading(access); !problem.isEmpty())
        return dataError(io, StoreResult::failure(problem));
    TitleStore store;
    if (const StoreResult r = store.ensureAndLoad(); !r.ok())
        return dataError(io, r);
    // The number first: every command takes a tag as --tag N.
    for (int p = 1; p <= TagCount; ++p)
        io.out.text(QString::number(p)).put('\t').terminalSafe(store.names()[p]).put('\n');
    return ExitCode::Done;
}

// The whole data directory as one JSON document, on standard output or
// replacing FILE (a temporary file beside it, renamed over it once written
// and synced; mode 0600, since it holds passwords). The posting log is
// written as it is read, so that no log is too large to export.
int DataCommands::exportData(const ParsedOptions& options, CommandIo& io)
{
    const QString output = options.value(Output.name);
    if (options.has(Output.name) && output.isEmpty())
        return io.fail(ExitCode::UsageError, QStringLiteral("参数 --output 缺少文件名"));
    const QString path = output.isEmpty() ? QString() : QFileInfo(output).absoluteFilePath();
    if (!output.isEmpty()) {
        if (const QString problem = outputProblem(path); !problem.isEmpty())
            return io.fail(ExitCode::UsageError, problem);
    }

    DataSnapshot snapshot;
    DataDirAccess access(DataDir);
    if (const QString problem = openForReading(access); !problem.isEmpty())
        return dataError(io, StoreResult::failure(problem));
    if (const StoreResult r = DataTransfer::read(&snapshot); !r.ok())
        return dataError(io, r);
    // The posting log goes with the files when there is one; one that
    // cannot be read is told and left out (an import of the document then
    // leaves the log as it finds it).
    PostLog log(DataDir);
    QString why;
    const bool withPostings = log.health(&why) == PostLog::Health::Sound;
    if (!why.isEmpty())
        complain(io.err, why + QStringLiteral("（导出的文档不含发布记录）"));

    std::unique_ptr<ReplacementFile> file;
    QString fileProblem;
    if (!output.isEmpty()) {
        file = std::make_unique<ReplacementFile>(path);
        fileProblem = file->begin();
    }
    const auto put = [&](const QByteArray& bytes) {
        if (!file) {
            io.out.bytes(bytes);
            return !io.out.failed();
        }
        if (fileProblem.isEmpty())
            fileProblem = file->append(bytes);
        return fileProblem.isEmpty();
    };
    if (withPostings) {
        // The files and the postings are one state: the log's rows are
        // fixed before the directory is let go; then the document is written
        // at the pace of its reader, holding up no writer.
        bool first = true;
        why = log.eachPosting(
            [&] {
                access.release();
                put(DataDocument::head(snapshot, true));
            },
            [&](const Posting& p) {
                const bool written = put(DataDocument::posting(p, first));
                first = false;
                return written;
            });
        if (!why.isEmpty())
            return io.fail(ExitCode::DataError, why + QStringLiteral("；导出没有完成"));
        put(DataDocument::tail(true));
    } else {
        access.release();
        put(DataDocument::head(snapshot, false));
    }
    if (!file)
        return ExitCode::Done;
    if (fileProblem.isEmpty())
        fileProblem = file->finish(0600);
    if (fileProblem.isEmpty())
        fileProblem = file->publish();
    if (!fileProblem.isEmpty())
        return dataError(
            io, StoreResult::failure(QStringLiteral("无法写入文件 %1：%2").arg(output, fileProblem)));
    return ExitCode::Done;
}

// Checks a document in full and, unless --dry-run, writes all seven files
// and brings its postings into the log.
int DataCommands::importData(const ParsedOptions& options, CommandIo& io)
{
    const QStringList& files = options.words();
    if (files.size() != 1)
        return io.fail(ExitCode::UsageError, QStringLiteral("import 需要且只需要一个文件参数"));
    const QString document = files.first();
    const bool dryRun = options.has(DryRun.name);
    const PostLog::ImportMode mode =
        options.has(ReplacePostings.name) ? PostLog::ImportMode::Replace : PostLog::ImportMode::Merge;
    bool hasPostings = false;

    if (dryRun || !QFileInfo(DataDir).isDir()) {
        // Checked before anything is made: a document with a problem
        // leaves no new data directory behind.
        if (!readDocument(document, io, {}, &hasPostings))
            return ExitCode::DataError;
        if (dryRun) {
            io.out.text(QStringLiteral("检查通过，可以导入（--dry-run：什么也没有写入）\n"));
            return ExitCode::Done;
        }
        if (StoreResult dir = ensureDataDir(); !dir.ok())
            return dataError(io, dir);
    }
    if (const QString problem = dataDirProblem(DataDir); !problem.isEmpty())
        return dataError(io, StoreResult::failure(problem));
    // The postings are staged in the directory as the document is read,
    // before the directory is taken: a large document takes a while to read,
    // and other programs may save meanwhile. The staged file is held while
    // it is written, so that their sweeps of leftovers pass over it.
    auto staged = std::make_unique<ReplacementFile>(QDir(DataDir).filePath(PostLog::stagedName()),
                                                    FileSetCommit::processMarker("new"));
    QString stagedProblem = staged->begin();
    if (stagedProblem.isEmpty())
        stagedProblem = staged->append(PostLog::stagedHead(mode));
    std::optional<DataSnapshot> snapshot = readDocument(
        document, io,
        [&](const Posting& p) {
            if (stagedProblem.isEmpty())
                stagedProblem = staged->append(PostLog::stagedLine(p));
        },
        &hasPostings);
    if (!snapshot)
        return ExitCode::DataError;
    if (!hasPostings)
        staged.reset();

    // Held for writing from here to the last file renamed: the summary
    // compares the files this import replaces.
    DataDirAccess access(DataDir);
    if (const QString problem = access.forWriting(); !problem.isEmpty())
        return dataError(io, StoreResult::failure(problem));
    if (hasPostings) {
        // Postings an earlier import left staged go into the log before these
        // take their place, and a log that cannot take them is found now,
        // while nothing is written.
        PostLog log(DataDir);
        QString why = log.applyStaged();
        if (why.isEmpty()) {
            const PostLog::Health health = log.health(&why);
            if (health == PostLog::Health::Sound || health == PostLog::Health::Missing)
                why.clear();
        }
        if (!why.isEmpty())
            return io.fail(ExitCode::DataError,
                           why + QStringLiteral("；文档中的发布记录无法并入，什么也没有写入（可先运行 "
                                                "morrowleaf-cli history --repair）"));
        if (stagedProblem.isEmpty())
            stagedProblem = staged->finish(0600);
        if (!stagedProblem.isEmpty())
            return dataError(
                io, StoreMessages::saveFailure(QDir(DataDir).filePath(PostLog::stagedName()), stagedProblem));
    }

    DataSnapshot before;
    DataTransfer::Present present;
    if (const StoreResult r = DataTransfer::readPresent(&before, &present); !r.ok())
        return dataError(io, r);
    PostLog::ImportOutcome outcome;
    if (const StoreResult r = DataTransfer::write(*snapshot, std::move(staged), &outcome); !r.ok())
        return dataError(io, r);
    io.out.text(importSummary(DataTransfer::changes(before, *snapshot), present, hasPostings, outcome));
    return ExitCode::Done;
}
