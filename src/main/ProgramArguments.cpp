#include "main/ProgramArguments.h"

#include "core/RawArguments.h"

ProgramArguments ProgramArguments::parse(const QStringList& args)
{
    ProgramArguments result;
    const auto refuse = [&result](const QString& arg) {
        result.error = QStringLiteral("未知参数 “%1”（用法：morrowleaf [--data-dir 目录]）").arg(arg);
        return result;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QStringLiteral("--data-dir")) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                result.error = QStringLiteral("参数 --data-dir 缺少目录");
                return result;
            }
            result.dataDir = args[++i];
        } else if (arg.startsWith(QStringLiteral("--data-dir="))) {
            result.dataDir = arg.mid(11);
            if (result.dataDir.isEmpty()) {
                result.error = QStringLiteral("参数 --data-dir 缺少目录");
                return result;
            }
        } else if (arg.startsWith(QLatin1Char('-')) && !arg.startsWith(QStringLiteral("--"))) {
            // Qt's option and, when it takes one, its value.
            result.forQt.append(arg);
            if (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1Char('-')))
                result.forQt.append(args[++i]);
        } else {
            return refuse(arg);
        }
    }
    return result;
}

ProgramArguments ProgramArguments::parse(int argc, const char* const* argv)
{
    const RawArguments raw = RawArguments::decode(argc, argv);
    if (!raw.error.isEmpty()) {
        ProgramArguments refused;
        refused.error = raw.error;
        return refused;
    }
    return parse(raw.args);
}
