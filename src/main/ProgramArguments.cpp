/*
 * Turns the command line into a ProgramArguments: a request (run, help or version), a data
 * directory, arguments passed on to Qt, or an error. parse(argc, argv) decodes the raw bytes with
 * RawArguments and hands the strings to parse(QStringList). Only after that does it check the
 * environment with DataDirOption::environmentProblem. usage() and versionLine() give the texts for
 * the help and version requests.
 */
#include "main/ProgramArguments.h"

#include "MorrowleafVersion.h"
#include "core/DataDirOption.h"
#include "core/RawArguments.h"
#include "core/SharedState.h"

ProgramArguments ProgramArguments::parse(const QStringList& args)
{
    ProgramArguments result;
    const auto refuse = [&result](const QString& arg) {
        result.error = unknownArgument(arg);
        return result;
    };
    // Arguments are read in order, and the first one that decides ends the scan. With "foo
    // --help", the unknown "foo" is refused before help is seen, while "--help foo" shows help.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
            result.request = Request::Help;
            return result;
        }
        if (arg == QStringLiteral("--version")) {
            result.request = Request::Version;
            return result;
        }
        if (const DataDirOption option = DataDirOption::read(args, i); option.given) {
            if (!option.error.isEmpty()) {
                result.error = option.error;
                return result;
            }
            // A data directory given more than once keeps the last one read.
            result.dataDir = option.dir;
        } else if (arg.startsWith(QLatin1Char('-')) && !arg.startsWith(QStringLiteral("--"))) {
            // Qt's option and, when it takes one, its value.
            result.forQt.append(arg);
            // A following word without a dash is taken as the option's value. "-platform xcb"
            // passes both words to Qt, but in "-reverse --version" only "-reverse" goes to Qt.
            if (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1Char('-')))
                result.forQt.append(args[++i]);
        } else {
            // Anything else, such as a bare word or an unknown double-dash option, is refused.
            return refuse(arg);
        }
    }
    return result;
}

QString ProgramArguments::unknownArgument(const QString& arg)
{
    return QStringLiteral("未知参数 “%1”（用法：morrowleaf [--data-dir 目录]，详见 morrowleaf --help）")
        .arg(arg);
}

QString ProgramArguments::usage()
{
    return QStringLiteral("用法：morrowleaf [--data-dir 目录] [Qt 参数]\n"
                          "      morrowleaf -h | --help | --version\n"
                          "\n"
                          "Morrowleaf 为分类信息的每个标签随机组合标题和文章，让每次发布的内容都不一样。\n"
                          "同一时间只运行一份：再次启动只显示提示并退出。\n"
                          "\n"
                          "选项：\n"
                          "  --data-dir 目录   使用这个数据目录（默认 %1；\n"
                          "                    未给出时也可用环境变量 MORROWLEAF_DATA_DIR 指定）\n"
                          "  -h, --help        显示本说明并退出\n"
                          "  --version         显示版本并退出\n"
                          "\n"
                          "以单个减号开头的参数交给 Qt，例如 -platform xcb、-style fusion。\n"
                          "窗口系统：没有用 -platform 或环境变量 QT_QPA_PLATFORM 指定时，设置了 DISPLAY\n"
                          "就用 X11（Wayland 桌面上经由 Xwayland，窗口才能自己定位、保持在最前）；\n"
                          "只有 WAYLAND_DISPLAY 时直接用 Wayland，窗口位置由桌面决定。\n"
                          "没有图形桌面时请用命令行工具 morrowleaf-cli（见 morrowleaf-cli --help）。\n")
        .arg(defaultDataDir());
}

QString ProgramArguments::versionLine()
{
    return QStringLiteral("morrowleaf %1").arg(QLatin1String(MorrowleafVersion));
}

ProgramArguments ProgramArguments::parse(int argc, const char* const* argv)
{
    const RawArguments raw = RawArguments::decode(argc, argv);
    if (!raw.error.isEmpty()) {
        ProgramArguments refused;
        refused.error = raw.error;
        return refused;
    }
    ProgramArguments parsed = parse(raw.args);
    // The environment is consulted only when the program will run and no --data-dir was given, so
    // help, version and an explicit directory never fail on it.
    if (parsed.error.isEmpty() && parsed.request == Request::Run && parsed.dataDir.isEmpty())
        parsed.error = DataDirOption::environmentProblem();
    return parsed;
}
