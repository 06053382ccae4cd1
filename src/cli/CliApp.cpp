#include "cli/CliApp.h"

#include "MorrowleafVersion.h"
#include "accounts/AccountGenerator.h"
#include "accounts/AccountStore.h"
#include "article/ArticleGenerator.h"
#include "article/ArticleStore.h"
#include "assist/InfoStore.h"
#include "cli/BatchCommands.h"
#include "cli/CheckedOutput.h"
#include "cli/DataDocument.h"
#include "cli/DataTransfer.h"
#include "cli/ReadableData.h"
#include "cli/TerminalText.h"
#include "clippings/ClipStore.h"
#include "core/DataDirAccess.h"
#include "core/DataDirOption.h"
#include "core/FileSafety.h"
#include "core/RawArguments.h"
#include "core/ReplacementFile.h"
#include "core/SharedState.h"
#include "core/SystemError.h"
#include "core/WholeNumber.h"
#include "links/LinkStore.h"
#include "search/KeywordStore.h"
#include "search/UrlEncoder.h"
#include "title/TitleGenerator.h"
#include "title/TitleStore.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int UsageError = 2;
constexpr int DataError = 1;

const QString Program = QStringLiteral("morrowleaf-cli");

// A document to import is read whole; an export of a full data directory
// is under 2 MB.
constexpr qint64 DocumentLimit = 64LL * 1024 * 1024;

// Options of one command, parsed strictly: every option must be known and
// carry a value, except the flags, which take none.
class Options
{
public:
    Options(const QStringList& args, qsizetype from) : m_args(args), m_pos(from) {}

    // Reads the remaining arguments; returns an error message or nothing.
    // Plain words go to `positional` when the command takes any; "--" ends the options.
    std::optional<QString> parse(const QStringList& known, QStringList* positional = nullptr,
                                 const QStringList& flags = {})
    {
        bool optionsEnded = false;
        while (m_pos < m_args.size()) {
            const QString arg = m_args[m_pos++];
            if (optionsEnded || !arg.startsWith(QStringLiteral("--"))) {
                if (!positional)
                    return QStringLiteral("多余的参数 “%1”").arg(arg);
                positional->append(arg);
                continue;
            }
            if (arg == QStringLiteral("--")) {
                optionsEnded = true;
                continue;
            }
            QString name = arg;
            QString value;
            bool hasValue = false;
            if (const qsizetype eq = arg.indexOf(QLatin1Char('=')); eq > 0) {
                name = arg.left(eq);
                value = arg.mid(eq + 1);
                hasValue = true;
            }
            if (flags.contains(name) && !hasValue) {
                m_values.insert(name, QString());
                continue;
            }
            if (!known.contains(name))
                return QStringLiteral("未知参数 “%1”").arg(arg);
            if (!hasValue) {
                if (m_pos >= m_args.size())
                    return QStringLiteral("参数 %1 缺少取值").arg(name);
                value = m_args[m_pos++];
            }
            m_values.insert(name, value);
        }
        return std::nullopt;
    }

    bool has(const QString& name) const { return m_values.contains(name); }
    QString value(const QString& name) const { return m_values.value(name); }

private:
    const QStringList& m_args;
    qsizetype m_pos;
    QHash<QString, QString> m_values;
};

// The text of --help: every command with its options.
QString usageText()
{
    return QStringLiteral(
               "用法：morrowleaf-cli [--data-dir 目录] 命令 [参数]\n"
               "      morrowleaf-cli -h | --help | --version\n"
               "\n"
               "不需要图形桌面，读写与 morrowleaf 相同的数据文件。\n"
               "\n"
               "命令：\n"
               "  init                           创建缺少的数据文件（默认内容），已有的文件不变\n"
               "  names                          列出 100 个标签的名称，每行一个\n"
               "  title --tag N [--count K] [--unique] [--format text|json|csv]\n"
               "                                 用标签 N（1 到 100）生成 K 个标题（默认 1）；\n"
               "                                 --unique 使每个标题互不相同\n"
               "  article --tag N [--count K] [--unique] [--max-shared P] [--format text|json|csv]\n"
               "                                 用标签 N 生成 K 篇文章（默认 1）；--unique 使每篇互不相同，\n"
               "                                 --max-shared P 使任意两篇相同的句子不超过 P%\n"
               "  pairs --tag N --count K [--format text|json|csv]\n"
               "                                 生成 K 组标题和文章，每组一次发布\n"
               "  stats --tag N [--json]         标签 N 可生成多少种标题、多少篇文章，两篇平均相同的句子\n"
               "  encode 文本                    输出文本的 GBK 字节的百分号编码（%XX 形式）\n"
               "  account [--service 126|163] [--count K]\n"
               "                                 生成 K 个帐号（默认 163 邮箱）：用户名、密码、邮箱，\n"
               "                                 以制表符分隔\n"
               "  export [--output 文件]         把全部数据导出为一个 UTF-8 JSON 文档（默认输出到屏幕）\n"
               "  import 文件 [--dry-run]        检查 JSON 文档并导入全部数据；有任何问题则什么也不写；\n"
               "                                 --dry-run 只检查\n"
               "\n"
               "选项：\n"
               "  --data-dir 目录                使用这个数据目录（默认 %1；\n"
               "                                 未给出时也可用环境变量 MORROWLEAF_DATA_DIR 指定）\n"
               "  -h, --help                     显示本说明并退出\n"
               "  --version                      显示版本并退出\n"
               "\n"
               "输出为 UTF-8，每行一项。退出码：0 成功，1 数据错误，2 用法错误。\n")
        .arg(defaultDataDir());
}

int usage(QTextStream& err, const QString& message)
{
    complain(err, message);
    return UsageError;
}

int dataError(QTextStream& err, const StoreResult& result)
{
    complain(err, result.message());
    return DataError;
}

int runInit(QTextStream& err)
{
    // A journal left by a stopped import is finished before any file is
    // created, and the lock is held until the last one is.
    DataDirAccess access(DataDir);
    if (QFileInfo(DataDir).isDir() && dataDirProblem(DataDir).isEmpty()) {
        if (const QString problem = access.forWriting(); !problem.isEmpty())
            return dataError(err, StoreResult::failure(problem));
    }
    // The order in which the program's windows create their files at start-up.
    StoreResult all;
    const auto step = [&](StoreResult result) {
        if (!result.ok())
            complain(err, result.message());
        all.merge(result);
    };
    step(KeywordStore().ensureAndLoad());
    step(LinkStore().ensureAndLoad());
    step(ClipStore().ensureAndLoad());
    step(AccountStore().ensureAndLoad());
    step(TitleStore().ensureAndLoad());
    step(ArticleStore().ensureAndLoad());
    step(InfoStore().ensureAndLoad());
    return all.ok() ? 0 : DataError;
}

int runNames(QTextStream& out, QTextStream& err)
{
    DataDirAccess access(DataDir);
    if (const QString problem = openForReading(access); !problem.isEmpty())
        return dataError(err, StoreResult::failure(problem));
    TitleStore store;
    if (const StoreResult r = store.ensureAndLoad(); !r.ok())
        return dataError(err, r);
    for (int p = 1; p <= TagCount; ++p)
        out << terminalSafe(store.names()[p]) << '\n';
    return 0;
}

int runEncode(const QStringList& args, qsizetype from, QTextStream& out, QTextStream& err)
{
    Options options(args, from);
    QStringList texts;
    if (const auto problem = options.parse({}, &texts))
        return usage(err, *problem);
    if (texts.size() != 1)
        return usage(err, QStringLiteral("encode 需要且只需要一个文本参数"));
    out << percentEncodeGbk(texts.first()) << '\n';
    return 0;
}

int runAccount(const QStringList& args, qsizetype from, QTextStream& out, QTextStream& err)
{
    Options options(args, from);
    if (const auto problem = options.parse({QStringLiteral("--service"), QStringLiteral("--count")}))
        return usage(err, *problem);
    MailService service = MailService::Mail163;
    if (options.has(QStringLiteral("--service"))) {
        const QString s = options.value(QStringLiteral("--service"));
        if (s == QStringLiteral("126"))
            service = MailService::Mail126;
        else if (s != QStringLiteral("163"))
            return usage(err, QStringLiteral("邮箱服务 “%1” 无效，应为 126 或 163").arg(s));
    }
    int count = 1;
    if (options.has(QStringLiteral("--count"))) {
        const auto k =
            wholeNumber(options.value(QStringLiteral("--count")), 1, std::numeric_limits<int>::max());
        if (!k)
            return usage(err, QStringLiteral("数量 “%1” 无效，应为不小于 1 的整数")
                                  .arg(options.value(QStringLiteral("--count"))));
        count = *k;
    }
    // Output that cannot be written ends the run (the failure is reported at the end).
    for (int i = 0; i < count && out.status() == QTextStream::Ok; ++i) {
        const GeneratedAccount a = AccountGenerator::generate(service);
        out << a.user << '\t' << a.password << '\t' << a.mailbox << '\n';
    }
    return 0;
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

// The whole data directory as one JSON document, on standard output or
// replacing FILE (a temporary file beside it, renamed over it once written
// and synced; mode 0600, since it holds passwords).
int runExport(const QStringList& args, qsizetype from, QTextStream& out, QTextStream& err)
{
    Options options(args, from);
    if (const auto problem = options.parse({QStringLiteral("--output")}))
        return usage(err, *problem);
    const QString output = options.value(QStringLiteral("--output"));
    if (options.has(QStringLiteral("--output")) && output.isEmpty())
        return usage(err, QStringLiteral("参数 --output 缺少文件名"));
    const QString path = output.isEmpty() ? QString() : QFileInfo(output).absoluteFilePath();
    if (!output.isEmpty()) {
        if (const QString problem = outputProblem(path); !problem.isEmpty())
            return usage(err, problem);
    }

    DataSnapshot snapshot;
    {
        DataDirAccess access(DataDir);
        if (const QString problem = openForReading(access); !problem.isEmpty())
            return dataError(err, StoreResult::failure(problem));
        if (const StoreResult r = DataTransfer::read(&snapshot); !r.ok())
            return dataError(err, r);
    }
    const QByteArray json = DataDocument::toJson(snapshot);
    if (output.isEmpty()) {
        out << QString::fromUtf8(json);
        return 0;
    }
    ReplacementFile file(path);
    QString reason = file.prepare(json, 0600);
    if (reason.isEmpty())
        reason = file.publish();
    if (!reason.isEmpty())
        return dataError(err,
                         StoreResult::failure(QStringLiteral("无法写入文件 %1：%2").arg(output, reason)));
    return 0;
}

// Checks a document in full and, unless --dry-run, writes all seven files.
int runImport(const QStringList& args, qsizetype from, QTextStream& out, QTextStream& err)
{
    Options options(args, from);
    QStringList files;
    if (const auto problem = options.parse({}, &files, {QStringLiteral("--dry-run")}))
        return usage(err, *problem);
    if (files.size() != 1)
        return usage(err, QStringLiteral("import 需要且只需要一个文件参数"));
    const bool dryRun = options.has(QStringLiteral("--dry-run"));

    QByteArray json;
    if (const QString reason = readWholeFile(files.first(), DocumentLimit, &json); !reason.isEmpty())
        return dataError(
            err, StoreResult::failure(QStringLiteral("无法读取文件 %1：%2").arg(files.first(), reason)));

    QStringList problems;
    std::optional<DataSnapshot> snapshot = DataDocument::fromJson(json, &problems);
    if (!snapshot) {
        for (const QString& p : problems)
            complain(err, p);
        complain(err, QStringLiteral("文档中有 %1 处问题，什么也没有写入").arg(problems.size()));
        return DataError;
    }
    if (dryRun) {
        out << QStringLiteral("检查通过，可以导入（--dry-run：什么也没有写入）") << '\n';
        return 0;
    }
    if (const StoreResult r = DataTransfer::write(*snapshot); !r.ok())
        return dataError(err, r);
    return 0;
}

} // namespace

int runCli(const QStringList& args, QTextStream& out, QTextStream& err)
{
    qsizetype pos = 0;
    QString dataDir;
    // Global options come before the command; help and version end the
    // reading at once and touch no data.
    while (pos < args.size() && args[pos].startsWith(QLatin1Char('-'))) {
        const QString arg = args[pos];
        if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
            out << usageText();
            return 0;
        }
        if (arg == QStringLiteral("--version")) {
            out << Program << ' ' << QLatin1String(MorrowleafVersion) << '\n';
            return 0;
        }
        const DataDirOption option = DataDirOption::read(args, pos);
        if (!option.given)
            return usage(err, QStringLiteral("未知参数 “%1”").arg(arg));
        if (!option.error.isEmpty())
            return usage(err, option.error);
        dataDir = option.dir;
        ++pos;
    }
    if (pos >= args.size())
        return usage(
            err, QStringLiteral("缺少命令（init、names、title、article、pairs、stats、encode、account、export、import）"));

    if (dataDir.isEmpty()) {
        if (const QString problem = DataDirOption::environmentProblem(); !problem.isEmpty())
            return usage(err, problem);
    }
    chooseDataDir(dataDir);
    const QString command = args[pos++];
    if (command == QStringLiteral("init") || command == QStringLiteral("names")) {
        Options options(args, pos);
        if (const auto problem = options.parse({}))
            return usage(err, *problem);
        return command == QStringLiteral("init") ? runInit(err) : runNames(out, err);
    }
    if (BatchCommands::handles(command))
        return BatchCommands::run(command, args, pos, out, err);
    if (command == QStringLiteral("encode"))
        return runEncode(args, pos, out, err);
    if (command == QStringLiteral("account"))
        return runAccount(args, pos, out, err);
    if (command == QStringLiteral("export"))
        return runExport(args, pos, out, err);
    if (command == QStringLiteral("import"))
        return runImport(args, pos, out, err);
    return usage(
        err, QStringLiteral(
                 "未知命令 “%1”（可用命令：init、names、title、article、pairs、stats、encode、account、export、import）")
                 .arg(command));
}

int runCli(int argc, const char* const* argv, QTextStream& out, QTextStream& err)
{
    const RawArguments raw = RawArguments::decode(argc, argv);
    if (!raw.error.isEmpty())
        return usage(err, raw.error);
    return runCli(raw.args, out, err);
}

int runCliProcess(int argc, const char* const* argv)
{
    CheckedOutput results(STDOUT_FILENO);
    CheckedOutput messages(STDERR_FILENO);
    QTextStream out(&results);
    QTextStream err(&messages);
    int code = runCli(argc, argv, out, err);
    out.flush();
    if (const QString reason = results.finish(); !reason.isEmpty()) {
        complain(err, QStringLiteral("无法写出结果（标准输出）：%1；输出不完整").arg(reason));
        if (code == 0)
            code = DataError;
    }
    err.flush();
    return code;
}
