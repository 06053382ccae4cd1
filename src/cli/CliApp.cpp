/*
 * Runs the command-line tool in two passes. First it reads the options before the command; then it
 * finds the command by name in a static table, reads the remaining arguments against that row's
 * options and word kind, and calls the row's run function with the result writer and the error
 * stream. Help and version are answered before any data directory is chosen. A bad option, or a
 * missing or unknown command, is a usage error with exit code 2. runCliProcess wraps all this with
 * checked standard output and error, and turns results that did not all get out into exit code 1.
 */
#include "cli/CliApp.h"

#include "MorrowleafVersion.h"
#include "cli/BatchCommands.h"
#include "cli/CheckedOutput.h"
#include "cli/CliCommand.h"
#include "cli/DataCommands.h"
#include "cli/PostingCommands.h"
#include "cli/ResultWriter.h"
#include "cli/StandaloneCommands.h"
#include "cli/TerminalText.h"
#include "core/DataDirLock.h"
#include "core/DataDirOption.h"
#include "core/RawArguments.h"
#include "core/SharedState.h"

#include <unistd.h>

namespace {

const QString Program = QStringLiteral("morrowleaf-cli");

// The options before the command.
const CliOption DataDirGiven{QStringLiteral("--data-dir")};
const CliOption Help{
    .name = QStringLiteral("--help"), .isSwitch = true, .alias = QStringLiteral("-h"), .endsReading = true};
const CliOption Version{.name = QStringLiteral("--version"), .isSwitch = true, .endsReading = true};

// Every command, in the order --help lists them.
const QList<CliCommand>& commandTable()
{
    using namespace BatchCommands;
    using CommonOptions::Count;
    // Built once on first use and shared by commandNames(), usageText() and runCli(). Only encode
    // and import set words to Any; every other row keeps the default None and so takes no free
    // words.
    static const QList<CliCommand> table{
        {.name = QStringLiteral("init"),
         .run = DataCommands::init,
         .help = QStringLiteral(
             "  init                           创建缺少的数据文件（默认内容），已有的文件不变\n")},
        {.name = QStringLiteral("names"),
         .run = DataCommands::names,
         .help = QStringLiteral("  names                          列出 100 个标签的编号和名称，每行一个\n")},
        {.name = QStringLiteral("title"),
         .options = {Tag, Count, Unique, Unposted, Record, FormatOption},
         .run = BatchCommands::title,
         .help = QStringLiteral(
             "  title --tag N [--count K] [--unique] [--unposted] [--record] [--format text|json|csv]\n"
             "                                 用标签 N（编号 1 到 100，或标签的名称）生成 K 个标题（默认 "
             "1）；\n"
             "                                 --unique 使每个标题互不相同，--unposted 只要从没发布过的\n"
             "                                 （也互不相同），--record 把输出的标题记为已发布\n")},
        {.name = QStringLiteral("article"),
         .options = {Tag, Count, Unique, MaxShared, Unposted, Record, FormatOption},
         .run = BatchCommands::article,
         .help = QStringLiteral(
             "  article --tag N [--count K] [--unique] [--max-shared P] [--unposted] [--record]\n"
             "          [--format text|json|csv]\n"
             "                                 用标签 N 生成 K 篇文章（默认 1）；--unique 使每篇互不相同，\n"
             "                                 --max-shared P 使任意两篇相同的句子不超过 P%，\n"
             "                                 --unposted 只要从没发布过的，\n"
             "                                 --record 把输出的文章记为已发布\n")},
        {.name = QStringLiteral("pairs"),
         .options = {Tag, Count, Record, FormatOption},
         .run = BatchCommands::pairs,
         .help = QStringLiteral("  pairs --tag N --count K [--record] [--format text|json|csv]\n"
                                "                                 生成 K 组标题和文章，每组一次发布；\n"
                                "                                 --record 把输出的每组记为已发布\n")},
        {.name = QStringLiteral("stats"),
         .options = {Tag, Json},
         .run = BatchCommands::stats,
         .help = QStringLiteral(
             "  stats --tag N [--json]         标签 N 可生成多少种标题、多少篇文章，两篇平均相同的句子，\n"
             "                                 其中发布过和没发布过的各有多少\n")},
        {.name = QStringLiteral("history"),
         .options = {Tag, PostingCommands::Since, FormatOption, PostingCommands::Clear,
                     PostingCommands::Repair},
         .run = PostingCommands::history,
         .help = QStringLiteral(
             "  history [--tag N] [--since 日期] [--format text|json|csv]\n"
             "                                 列出发布记录（复制或 --record "
             "输出过的标题和文章），新的在前；\n"
             "                                 日期如 2026-12-01，按本地时间\n"
             "  history --clear [--tag N] [--since 日期]\n"
             "                                 清除这些发布记录，并说明清除了多少条\n"
             "  history --repair               发布记录文件损坏时换成新的空记录（损坏的文件改名保留）\n")},
        {.name = QStringLiteral("encode"),
         .words = CliWords::Any,
         .run = StandaloneCommands::encode,
         .help = QStringLiteral(
             "  encode 文本                    输出文本的 GBK 字节的百分号编码（%XX 形式）\n")},
        {.name = QStringLiteral("account"),
         .options = {StandaloneCommands::Service, Count},
         .run = StandaloneCommands::account,
         .help = QStringLiteral(
             "  account [--service 126|163] [--count K]\n"
             "                                 生成 K 个帐号（默认 163 邮箱）：用户名、密码、邮箱，\n"
             "                                 以制表符分隔\n")},
        {.name = QStringLiteral("export"),
         .options = {DataCommands::Output},
         .run = DataCommands::exportData,
         .help = QStringLiteral(
             "  export [--output 文件]         把全部数据导出为一个 UTF-8 JSON 文档（默认输出到屏幕）\n")},
        {.name = QStringLiteral("import"),
         .options = {DataCommands::DryRun, DataCommands::ReplacePostings},
         .words = CliWords::Any,
         .run = DataCommands::importData,
         .help = QStringLiteral(
             "  import 文件 [--dry-run] [--replace-postings]\n"
             "                                 检查 JSON 文档并导入全部数据；有任何问题则什么也不写；\n"
             "                                 文档中的发布记录并入现有记录（已有的不重复添加），\n"
             "                                 --replace-postings 则用它们换掉现有记录；--dry-run 只检查\n")},
    };
    return table;
}

// "init、names、…": the commands, for a message.
QString commandNames()
{
    QStringList names;
    for (const CliCommand& c : commandTable())
        names.append(c.name);
    return names.join(QStringLiteral("、"));
}

// The text of --help: every command with its options.
QString usageText()
{
    // Each row's help already ends in a newline and is indented to the same column, so joining the
    // rows gives the command list as printed.
    QString commands;
    for (const CliCommand& c : commandTable())
        commands += c.help;
    // arg() runs on the whole joined text, filling the %1 in the --data-dir line with the default
    // directory.
    return QStringLiteral("用法：morrowleaf-cli [--data-dir 目录] 命令 [参数]\n"
                          "      morrowleaf-cli -h | --help | --version\n"
                          "\n"
                          "不需要图形桌面，读写与 morrowleaf 相同的数据文件。\n"
                          "\n"
                          "命令：\n") +
           commands +
           QStringLiteral(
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

// Every usage problem goes through here: the message is printed through complain(), and the exit
// code is 2.
int usage(QTextStream& err, const QString& message)
{
    complain(err, message);
    return ExitCode::UsageError;
}

} // namespace

// Arguments are read in two stages: the global options from index 0 up to the command's name, then
// the command's own arguments from the index after it.
int runCli(const QStringList& args, QIODevice& device, QTextStream& err)
{
    ResultWriter out(device);
    // Options before the command; help and version end the reading at once
    // and touch no data.
    const ParsedOptions global =
        ParsedOptions::parse(args, 0, {DataDirGiven, Help, Version}, CliWords::Command);
    // From here on, global.end() is the index of the command's name, which args[global.end()]
    // reads below.
    if (!global.problem().isEmpty())
        return usage(err, global.problem());
    const QString dataDir = global.value(DataDirGiven.name);
    // A --data-dir given with an empty value is refused, rather than falling back to the default
    // or the environment.
    if (global.has(DataDirGiven.name) && dataDir.isEmpty())
        return usage(err, QStringLiteral("参数 --data-dir 缺少目录"));
    if (global.has(Help.name)) {
        out.text(usageText());
        return ExitCode::Done;
    }
    if (global.has(Version.name)) {
        out.text(Program).put(' ').text(QLatin1String(MorrowleafVersion)).put('\n');
        return ExitCode::Done;
    }
    // An end() at or past the argument count means no word followed the options; for example,
    // "morrowleaf-cli --data-dir d" on its own is refused here.
    if (global.end() >= args.size())
        return usage(err, QStringLiteral("缺少命令（%1）").arg(commandNames()));

    // The environment is checked only when no --data-dir was given, so a bad environment value
    // does not block an explicit directory. The check also comes after --help and --version, so
    // both still work.
    if (dataDir.isEmpty()) {
        if (const QString problem = DataDirOption::environmentProblem(); !problem.isEmpty())
            return usage(err, problem);
    }
    // The directory is chosen before any command runs, because the run functions read DataDir.
    // With no --data-dir, the empty value is passed on.
    chooseDataDir(dataDir);
    const QString& name = args[global.end()];
    // The first row whose name matches is run. Its options alone are accepted, so an option that
    // belongs to a different command is a usage error here.
    for (const CliCommand& command : commandTable()) {
        if (command.name != name)
            continue;
        const ParsedOptions options =
            ParsedOptions::parse(args, global.end() + 1, command.options, command.words);
        if (!options.problem().isEmpty())
            return usage(err, options.problem());
        CommandIo io{out, err};
        const int code = command.run(options, io);
        // Flushed before returning, so buffered results reach the device before runCliProcess
        // checks and closes it.
        out.flush();
        return code;
    }
    return usage(err, QStringLiteral("未知命令 “%1”（可用命令：%2）").arg(name, commandNames()));
}

int runCli(int argc, const char* const* argv, QIODevice& out, QTextStream& err)
{
    // An argument that does not decode as text ends the run as a usage error before any option is
    // read.
    const RawArguments raw = RawArguments::decode(argc, argv);
    if (!raw.error.isEmpty())
        return usage(err, raw.error);
    return runCli(raw.args, out, err);
}

int runCliProcess(int argc, const char* const* argv)
{
    // Only a failure on the results changes the exit code; the messages device is flushed but
    // never finished.
    CheckedOutput results(STDOUT_FILENO);
    CheckedOutput messages(STDERR_FILENO);
    QTextStream err(&messages);
    // A command that stands still for another program says so, and why.
    DataDirLock::setWaitNotice([&err](const QString& line) {
        complain(err, line);
        err.flush();
    });
    int code = runCli(argc, argv, results, err);
    DataDirLock::setWaitNotice({});
    // finish() closes standard output after runCli has flushed it. A lost result turns exit code 0
    // into 1, but an existing usage or data error code is kept as it is.
    if (const QString reason = results.finish(); !reason.isEmpty()) {
        complain(err, QStringLiteral("无法写出结果（标准输出）：%1；输出不完整").arg(reason));
        if (code == 0)
            code = ExitCode::DataError;
    }
    // Flushed last, so that the message about lost output is written out too.
    err.flush();
    return code;
}
