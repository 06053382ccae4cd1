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
#include "core/ReplacementFile.h"
#include "core/SharedState.h"
#include "core/SystemError.h"
#include "links/LinkStore.h"
#include "postings/PostLog.h"
#include "search/KeywordStore.h"
#include "title/TitleStore.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <sys/stat.h>

namespace {

// A document to import is read whole; an export of a full data directory
// is under 2 MB.
constexpr qint64 DocumentLimit = 64LL * 1024 * 1024;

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
    for (int p = 1; p <= TagCount; ++p)
        io.out.terminalSafe(store.names()[p]).put('\n');
    return ExitCode::Done;
}

// The whole data directory as one JSON document, on standard output or
// replacing FILE (a temporary file beside it, renamed over it once written
// and synced; mode 0600, since it holds passwords).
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
    {
        DataDirAccess access(DataDir);
        if (const QString problem = openForReading(access); !problem.isEmpty())
            return dataError(io, StoreResult::failure(problem));
        if (const StoreResult r = DataTransfer::read(&snapshot); !r.ok())
            return dataError(io, r);
        // The posting log goes with the files when there is one; one that
        // cannot be read is told and left out (an import of the document
        // then leaves the log as it finds it).
        PostLog log(DataDir);
        QString why;
        if (log.health(&why) == PostLog::Health::Sound) {
            QList<Posting> postings;
            why = log.readAll(&postings);
            if (why.isEmpty())
                snapshot.postings = std::move(postings);
        }
        if (!why.isEmpty())
            complain(io.err, why + QStringLiteral("（导出的文档不含发布记录）"));
    }
    const QByteArray json = DataDocument::toJson(snapshot);
    if (output.isEmpty()) {
        io.out.bytes(json);
        return ExitCode::Done;
    }
    ReplacementFile file(path);
    QString reason = file.prepare(json, 0600);
    if (reason.isEmpty())
        reason = file.publish();
    if (!reason.isEmpty())
        return dataError(io, StoreResult::failure(QStringLiteral("无法写入文件 %1：%2").arg(output, reason)));
    return ExitCode::Done;
}

// Checks a document in full and, unless --dry-run, writes all seven files.
int DataCommands::importData(const ParsedOptions& options, CommandIo& io)
{
    const QStringList& files = options.words();
    if (files.size() != 1)
        return io.fail(ExitCode::UsageError, QStringLiteral("import 需要且只需要一个文件参数"));
    const bool dryRun = options.has(DryRun.name);

    QByteArray json;
    if (const QString reason = readWholeFile(files.first(), DocumentLimit, &json); !reason.isEmpty())
        return dataError(
            io, StoreResult::failure(QStringLiteral("无法读取文件 %1：%2").arg(files.first(), reason)));

    QStringList problems;
    std::optional<DataSnapshot> snapshot = DataDocument::fromJson(json, &problems);
    if (!snapshot) {
        for (const QString& p : problems)
            complain(io.err, p);
        complain(io.err, QStringLiteral("文档中有 %1 处问题，什么也没有写入").arg(problems.size()));
        return ExitCode::DataError;
    }
    if (dryRun) {
        io.out.text(QStringLiteral("检查通过，可以导入（--dry-run：什么也没有写入）\n"));
        return ExitCode::Done;
    }
    if (const StoreResult r = DataTransfer::write(*snapshot); !r.ok())
        return dataError(io, r);
    return ExitCode::Done;
}
