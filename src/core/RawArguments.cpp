/*
 * Turns argv into file-name strings, stopping at the first argument that does not survive a decode
 * and re-encode round trip.
 */
#include "core/RawArguments.h"

#include <QFile>

RawArguments RawArguments::decode(int argc, const char* const* argv)
{
    RawArguments result;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        const QString text = QFile::decodeName(bytes);
        if (QFile::encodeName(text) != bytes) {
            result.error = QStringLiteral("参数 “%1” 含有不是 UTF-8 文本的字节，无法照原样使用"
                                          "（程序不会改用别的目录或文件）；请改用只含有效字符的名称")
                               .arg(text);
            // Arguments accepted before this one stay in args alongside the error.
            return result;
        }
        result.args.append(text);
    }
    return result;
}
