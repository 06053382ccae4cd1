#include "cli/StrictJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace StrictJson {

namespace {

// Deeper than any Morrowleaf document (five levels), far below what the stack holds.
constexpr int DepthLimit = 64;
// Past this many problems the document is plainly something else.
constexpr int ProblemLimit = 100;

struct Stop
{
};

class Parser
{
public:
    Parser(const QByteArray& bytes, QStringList* problems)
        : m_begin(bytes.constData()), m_p(m_begin), m_end(m_begin + bytes.size()), m_problems(problems)
    {
        if (bytes.startsWith("\xEF\xBB\xBF"))
            m_p += 3;
    }

    std::optional<QJsonValue> document()
    {
        try {
            skipSpace();
            if (m_p == m_end)
                fatal(QStringLiteral("文档是空的"));
            QJsonValue v = value(QString(), 0);
            skipSpace();
            if (m_p != m_end)
                fatal(QStringLiteral("文档结束后还有多余内容"));
            if (m_count != 0)
                return std::nullopt;
            return v;
        } catch (const Stop&) {
            return std::nullopt;
        }
    }

private:
    // "第 L 行第 C 列" of a byte, columns counted in characters.
    QString at(const char* where) const
    {
        int line = 1;
        const char* lineStart = m_begin;
        for (const char* q = m_begin; q < where; ++q) {
            if (*q == '\n') {
                ++line;
                lineStart = q + 1;
            }
        }
        int column = 1;
        for (const char* q = lineStart; q < where; ++q)
            if ((static_cast<unsigned char>(*q) & 0xC0) != 0x80)
                ++column;
        return QStringLiteral("第 %1 行第 %2 列").arg(line).arg(column);
    }

    void problem(const QString& where, const QString& reason, const char* place)
    {
        if (++m_count > ProblemLimit) {
            m_problems->append(QStringLiteral("（文档）：问题太多，只列出了前 %1 处").arg(ProblemLimit));
            throw Stop{};
        }
        m_problems->append((where.isEmpty() ? QStringLiteral("（文档）") : where) + QStringLiteral("：") +
                           reason + QStringLiteral("（%1）").arg(at(place)));
    }

    // A mistake in the structure: nothing after it can be placed.
    [[noreturn]] void fatal(const QString& reason)
    {
        m_problems->append(QStringLiteral("（文档）：JSON 格式错误（%1，第 %2 字节）：%3")
                               .arg(at(m_p))
                               .arg(m_p - m_begin + 1)
                               .arg(reason));
        throw Stop{};
    }

    static QString child(const QString& where, const QString& key)
    {
        return where.isEmpty() ? key : where + QLatin1Char('.') + key;
    }

    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }

    bool take(char c)
    {
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    QJsonValue value(const QString& where, int depth)
    {
        if (m_p == m_end)
            fatal(QStringLiteral("文档意外结束，缺少值"));
        switch (*m_p) {
        case '{':
            return object(where, depth + 1);
        case '[':
            return array(where, depth + 1);
        case '"':
            return text(where);
        case 't':
            return literal("true", QJsonValue(true));
        case 'f':
            return literal("false", QJsonValue(false));
        case 'n':
            return literal("null", QJsonValue(QJsonValue::Null));
        default:
            if (*m_p == '-' || (*m_p >= '0' && *m_p <= '9'))
                return number();
            fatal(QStringLiteral("无效的值"));
        }
    }

    QJsonValue literal(const char* word, const QJsonValue& v)
    {
        const qsizetype n = qstrlen(word);
        if (m_end - m_p < n || qstrncmp(m_p, word, n) != 0)
            fatal(QStringLiteral("无效的值"));
        m_p += n;
        return v;
    }

    QJsonValue number()
    {
        const char* start = m_p;
        const auto digits = [this] {
            const char* from = m_p;
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
            return m_p > from;
        };
        take('-');
        if (take('0')) {
            if (m_p < m_end && *m_p >= '0' && *m_p <= '9')
                fatal(QStringLiteral("无效的数字（整数部分不能以 0 开头）"));
        } else if (!digits()) {
            fatal(QStringLiteral("无效的数字"));
        }
        if (take('.') && !digits())
            fatal(QStringLiteral("无效的数字（小数点后缺少数字）"));
        if (take('e') || take('E')) {
            if (!take('+'))
                take('-');
            if (!digits())
                fatal(QStringLiteral("无效的数字（指数缺少数字）"));
        }
        return QJsonValue(QByteArray(start, m_p - start).toDouble());
    }

    QJsonValue array(const QString& where, int depth)
    {
        if (depth > DepthLimit)
            fatal(QStringLiteral("嵌套太深"));
        ++m_p; // [
        QJsonArray a;
        skipSpace();
        if (take(']'))
            return a;
        for (;;) {
            skipSpace();
            a.append(value(where + QStringLiteral("[%1]").arg(a.size()), depth));
            skipSpace();
            if (take(']'))
                return a;
            if (!take(','))
                fatal(m_p == m_end ? QStringLiteral("数组没有结束（缺少 “]”）")
                                   : QStringLiteral("缺少值之间的 “,”"));
        }
    }

    QJsonValue object(const QString& where, int depth)
    {
        if (depth > DepthLimit)
            fatal(QStringLiteral("嵌套太深"));
        ++m_p; // {
        QJsonObject o;
        QSet<QString> keys;
        skipSpace();
        if (take('}'))
            return o;
        for (;;) {
            skipSpace();
            if (m_p == m_end || *m_p != '"')
                fatal(m_p == m_end ? QStringLiteral("对象没有结束（缺少 “}”）")
                                   : QStringLiteral("应为带引号的名称"));
            const char* keyAt = m_p;
            const QString key = text(where).toString();
            skipSpace();
            if (!take(':'))
                fatal(QStringLiteral("名称后缺少 “:”"));
            skipSpace();
            const QJsonValue v = value(child(where, key), depth);
            if (keys.contains(key))
                problem(child(where, key), QStringLiteral("同一个对象中这个名称出现了两次"), keyAt);
            else
                o.insert(key, v);
            keys.insert(key);
            skipSpace();
            if (take('}'))
                return o;
            if (!take(','))
                fatal(m_p == m_end ? QStringLiteral("对象没有结束（缺少 “}”）")
                                   : QStringLiteral("缺少值之间的 “,”"));
        }
    }

    // Four hex digits after "\u", or -1.
    int hex4()
    {
        if (m_end - m_p < 4)
            return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_p[i];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0)
                return -1;
            v = v * 16 + d;
        }
        m_p += 4;
        return v;
    }

    // The length of the UTF-8 sequence at m_p, or 0 when it is not valid
    // UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
    int utf8Length() const
    {
        const auto byte = [this](qsizetype i) { return static_cast<unsigned char>(m_p[i]); };
        const qsizetype left = m_end - m_p;
        const unsigned char b0 = byte(0);
        const auto cont = [&](qsizetype i) { return i < left && (byte(i) & 0xC0) == 0x80; };
        if (b0 < 0x80)
            return 1;
        if (b0 >= 0xC2 && b0 <= 0xDF)
            return cont(1) ? 2 : 0;
        if (b0 >= 0xE0 && b0 <= 0xEF) {
            if (!cont(1) || !cont(2))
                return 0;
            if ((b0 == 0xE0 && byte(1) < 0xA0) || (b0 == 0xED && byte(1) >= 0xA0))
                return 0;
            return 3;
        }
        if (b0 >= 0xF0 && b0 <= 0xF4) {
            if (!cont(1) || !cont(2) || !cont(3))
                return 0;
            if ((b0 == 0xF0 && byte(1) < 0x90) || (b0 == 0xF4 && byte(1) >= 0x90))
                return 0;
            return 4;
        }
        return 0;
    }

    QJsonValue text(const QString& where)
    {
        const char* open = m_p;
        ++m_p; // "
        QString s;
        for (;;) {
            if (m_p == m_end) {
                m_p = open;
                fatal(QStringLiteral("文本没有结束（缺少 “\"”）"));
            }
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                return s;
            }
            if (c < 0x20) {
                const QString code = QString::number(c, 16).rightJustified(4, QLatin1Char('0')).toUpper();
                problem(where, QStringLiteral("文本中有未转义的控制字符 U+%1（应写作 \\u%1）").arg(code),
                        m_p);
                ++m_p;
                continue;
            }
            if (c == '\\') {
                escape(where, s);
                continue;
            }
            const int n = utf8Length();
            if (n == 0) {
                problem(where,
                        QStringLiteral("文本不是有效的 UTF-8（字节 0x%1）").arg(c, 2, 16, QLatin1Char('0')),
                        m_p);
                // The bytes that went with it are part of the same mistake.
                ++m_p;
                while (m_p < m_end && (static_cast<unsigned char>(*m_p) & 0xC0) == 0x80)
                    ++m_p;
                continue;
            }
            s.append(QString::fromUtf8(m_p, n));
            m_p += n;
        }
    }

    void escape(const QString& where, QString& s)
    {
        const char* at = m_p;
        ++m_p; // backslash
        if (m_p == m_end)
            return; // the unfinished text is reported by the caller
        const char c = *m_p++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            s.append(QLatin1Char(c));
            return;
        case 'b':
            s.append(QChar(0x08));
            return;
        case 'f':
            s.append(QChar(0x0C));
            return;
        case 'n':
            s.append(QLatin1Char('\n'));
            return;
        case 'r':
            s.append(QLatin1Char('\r'));
            return;
        case 't':
            s.append(QLatin1Char('\t'));
            return;
        case 'u':
            break;
        default: {
            const QString shown =
                static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F
                    ? QStringLiteral("\\") + QLatin1Char(c)
                    : QStringLiteral("\\ 后跟字节 0x%1")
                          .arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
            problem(where, QStringLiteral("无效的转义序列 “%1”（JSON 没有这个转义）").arg(shown), at);
            return;
        }
        }
        const int u = hex4();
        if (u < 0) {
            problem(where, QStringLiteral("无效的转义序列：\\u 后应有四位十六进制数字"), at);
            return;
        }
        if (QChar::isLowSurrogate(u)) {
            problem(where, QStringLiteral("\\u%1 是不成对的代理项").arg(u, 4, 16, QLatin1Char('0')), at);
            return;
        }
        if (QChar::isHighSurrogate(u)) {
            if (m_end - m_p >= 2 && m_p[0] == '\\' && m_p[1] == 'u') {
                const char* second = m_p;
                m_p += 2;
                const int low = hex4();
                if (low >= 0 && QChar::isLowSurrogate(low)) {
                    s.append(QChar(u));
                    s.append(QChar(low));
                    return;
                }
                m_p = second;
            }
            problem(where, QStringLiteral("\\u%1 是不成对的代理项").arg(u, 4, 16, QLatin1Char('0')), at);
            return;
        }
        s.append(QChar(u));
    }

    const char* m_begin;
    const char* m_p;
    const char* m_end;
    QStringList* m_problems;
    int m_count = 0;
};

} // namespace

std::optional<QJsonValue> parse(const QByteArray& bytes, QStringList* problems)
{
    return Parser(bytes, problems).document();
}

} // namespace StrictJson
