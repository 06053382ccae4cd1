#include "cli/CliApp.h"

#include "MorrowleafVersion.h"
#include "accounts/AccountGenerator.h"
#include "accounts/AccountStore.h"
#include "article/ArticleGenerator.h"
#include "article/ArticleStore.h"
#include "assist/InfoStore.h"
#include "cli/BatchCommands.h"
#include "clippings/ClipStore.h"
#include "core/SharedState.h"
#include "links/LinkStore.h"
#include "search/KeywordStore.h"
#include "search/UrlEncoder.h"
#include "title/TitleGenerator.h"
#include "title/TitleStore.h"

#include <QHash>
#include <limits>
#include <optional>

namespace {

constexpr int UsageError = 2;
constexpr int DataError = 1;

const QString Program = QStringLiteral("morrowleaf-cli");

// Options of one command, parsed strictly: every option must be known and
// carry a value.
class Options
{
public:
    Options(const QStringList& args, qsizetype from) : m_args(args), m_pos(from) {}

    // Reads the remaining arguments; returns an error message or nothing.
    // Plain words go to `positional` when the command takes any; "--" ends the options.
    std::optional<QString> parse(const QStringList& known, QStringList* positional = nullptr)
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

// A whole number from `low` to `high`, or an error message.
std::optional<int> parseNumber(const QString& text, int low, int high)
{
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return static_cast<int>(n);
}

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
               "  title --tag N [--count K]      用标签 N（1 到 100）生成 K 个标题（默认 1）\n"
               "  article --tag N [--count K]    用标签 N 生成 K 篇文章（默认 1）\n"
               "  encode 文本                    输出文本的 GBK 字节的百分号编码（%XX 形式）\n"
               "  account [--service 126|163] [--count K]\n"
               "                                 生成 K 个帐号（默认 163 邮箱）：用户名、密码、邮箱，\n"
               "                                 以制表符分隔\n"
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
    err << Program << QStringLiteral("：") << message << Qt::endl;
    return UsageError;
}

int dataError(QTextStream& err, const StoreResult& result)
{
    err << Program << QStringLiteral("：") << result.message() << Qt::endl;
    return DataError;
}

int runInit(QTextStream& err)
{
    // The order in which the program's windows create their files at start-up.
    StoreResult all;
    const auto step = [&](StoreResult result) {
        if (!result.ok())
            err << Program << QStringLiteral("：") << result.message() << Qt::endl;
        all.merge(result);
    };
    step(KeywordStore().ShuTop());
    step(LinkStore().ShuTop());
    step(ClipStore().ShuTop());
    step(AccountStore().ShuTop());
    step(TitleStore().ShuTop());
    step(ArticleStore().ShuTop());
    step(InfoStore().ShuTop());
    return all.ok() ? 0 : DataError;
}

int runNames(QTextStream& out, QTextStream& err)
{
    TitleStore store;
    if (const StoreResult r = store.ShuTop(); !r.ok())
        return dataError(err, r);
    for (int p = 1; p <= TagCount; ++p)
        out << TagNames[p] << '\n';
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
    out << GBKEncodeURI(texts.first()) << '\n';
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
            parseNumber(options.value(QStringLiteral("--count")), 1, std::numeric_limits<int>::max());
        if (!k)
            return usage(err, QStringLiteral("数量 “%1” 无效，应为不小于 1 的整数")
                                  .arg(options.value(QStringLiteral("--count"))));
        count = *k;
    }
    for (int i = 0; i < count; ++i) {
        const GeneratedAccount a = AccountGenerator::generate(service);
        out << a.user << '\t' << a.password << '\t' << a.mailbox << '\n';
    }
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
        if (arg == QStringLiteral("--data-dir")) {
            if (pos + 1 >= args.size() || args[pos + 1].isEmpty())
                return usage(err, QStringLiteral("参数 --data-dir 缺少目录"));
            dataDir = args[pos + 1];
            pos += 2;
        } else if (arg.startsWith(QStringLiteral("--data-dir="))) {
            dataDir = arg.mid(11);
            if (dataDir.isEmpty())
                return usage(err, QStringLiteral("参数 --data-dir 缺少目录"));
            ++pos;
        } else {
            return usage(err, QStringLiteral("未知参数 “%1”").arg(arg));
        }
    }
    if (pos >= args.size())
        return usage(
            err, QStringLiteral("缺少命令（init、names、title、article、pairs、stats、encode、account）"));

    InitGlobals(dataDir);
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
    return usage(err,
                 QStringLiteral(
                     "未知命令 “%1”（可用命令：init、names、title、article、pairs、stats、encode、account）")
                     .arg(command));
}
