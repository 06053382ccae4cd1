/*
 * Reads the data directory option from one argument and checks the bytes of MORROWLEAF_DATA_DIR.
 * read() fills in whether the option was given, its directory, and a Chinese error when that
 * directory is empty.
 */
#include "core/DataDirOption.h"

#include <QFile>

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
    // This covers both "--data-dir" as the last argument, where `i` is not advanced, and
    // "--data-dir=" with nothing after the sign.
    if (option.dir.isEmpty())
        option.error = QStringLiteral("参数 --data-dir 缺少目录");
    return option;
}

QString DataDirOption::environmentProblem()
{
    const QByteArray bytes = qgetenv("MORROWLEAF_DATA_DIR");
    // If the name changes when decoded and encoded again, it cannot be kept exactly, so only a
    // round trip that returns the same bytes is accepted.
    if (bytes.isEmpty() || QFile::encodeName(QFile::decodeName(bytes)) == bytes)
        return {};
    return QStringLiteral("环境变量 MORROWLEAF_DATA_DIR（“%1”）含有不是 UTF-8 文本的字节，无法照原样使用"
                          "（程序不会改用别的目录）；请改用只含有效字符的目录名")
        .arg(QFile::decodeName(bytes));
}
