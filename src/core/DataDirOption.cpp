#include "core/DataDirOption.h"

namespace {

const QString Name = QStringLiteral("--data-dir");

} // namespace

DataDirOption DataDirOption::read(const QStringList& args, qsizetype& i)
{
    DataDirOption option;
    const QString& arg = args[i];
    if (arg == Name) {
        option.given = true;
        if (i + 1 < args.size())
            option.dir = args[++i];
    } else if (arg.startsWith(Name + QLatin1Char('='))) {
        option.given = true;
        option.dir = arg.mid(Name.size() + 1);
    } else {
        return option;
    }
    if (option.dir.isEmpty())
        option.error = QStringLiteral("参数 --data-dir 缺少目录");
    return option;
}
