/*
 * A strict recursive-descent JSON reader with one Parser class behind both entry points. The
 * in-memory parser holds every byte at once and never refills; the device parser fills its buffer
 * a block at a time and hands the elements of one top-level array to a callback. Each value method
 * starts at its first byte, leaves m_pos after its last, and calls have() before looking ahead so
 * the buffer can grow. Problems that leave the structure readable are recorded and reading goes
 * on, while structural mistakes and exceeded limits throw Stop, which document() catches.
 */
#include "cli/StrictJson.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <cstring>

namespace StrictJson {

namespace {

// Deeper than any Morrowleaf document (five levels), far below what the stack holds.
constexpr int DepthLimit = 64;
// Past this many problems the document is plainly something else.
constexpr int ProblemLimit = 100;
// How much of a device is read at a time.
constexpr qint64 ReadBlock = 1 << 20;

// Thrown by stop() to unwind the whole recursive descent at once; it carries nothing, because the
// reason is already in the problems.
struct Stop
{
};

// A line and a column (in characters) of the document, and the byte of the
// buffer they belong to.
struct Place
{
    // An index into the current buffer, not into the document; compact() resets it to 0 for the
    // buffer's new first byte.
    qsizetype index = 0;
    qint64 line = 1;
    qint64 column = 1;
};

// Positions are kept as offsets in the whole document (`abs`): the buffer
// holds only what is still needed, from the last point where nothing read
// before matters (the start of a top-level member or of a streamed element).
class Parser
{
public:
    // With no device, fill() reports the end at once. The kept and streamed limits go unused
    // because m_streamed is null.
    Parser(const QByteArray& bytes, QStringList* problems) : m_problems(problems), m_buf(bytes), m_eof(true)
    {
        skipByteOrderMark();
    }

    // For a device, the byte-order-mark check already triggers the first read through have(3).
    Parser(QIODevice& device, const KeptLimits& kept, const StreamedArray& streamed, QStringList* problems)
        : m_problems(problems), m_device(&device), m_kept(kept), m_streamed(&streamed)
    {
        skipByteOrderMark();
    }

    // Reads one value, with optional whitespace around it and nothing after it. Any recorded
    // problem turns the result into nothing, even though reading ran to the end so that every
    // problem gets listed. Depth starts at 0, so the top-level container is level 1, which
    // object() uses to pick out top-level members.
    std::optional<QJsonValue> document()
    {
        try {
            skipSpace();
            if (!have(1))
                fatal(QStringLiteral("文档是空的"));
            // In streamed mode anything but an object is refused at once, since only a top-level
            // object can hold the streamed key.
            if (m_streamed && cur() != '{')
                fatal(QStringLiteral("文档应是一个以 “{” 开始的 JSON 对象"));
            QJsonValue v = value(QString(), 0);
            skipSpace();
            if (have(1))
                fatal(QStringLiteral("文档结束后还有多余内容"));
            if (m_count != 0)
                return std::nullopt;
            return v;
        } catch (const Stop&) {
            return std::nullopt;
        }
    }

private:
    // ---- the buffer --------------------------------------------------------

    qint64 abs() const { return m_base + m_pos; }
    // Precondition: have(1) returned true.
    char cur() const { return m_buf.constData()[m_pos]; }

    void skipByteOrderMark()
    {
        if (have(3) && std::memcmp(m_buf.constData(), "\xEF\xBB\xBF", 3) == 0)
            m_pos += 3;
    }

    // Whether `n` bytes are there from the current one on, reading more as needed.
    bool have(qsizetype n)
    {
        // This loops because one fill() may add fewer bytes than asked. A false from fill() means
        // there is nothing more to read, and the caller then treats the missing bytes as the end
        // of the document.
        while (m_buf.size() - m_pos < n) {
            if (!fill())
                return false;
        }
        return true;
    }

    // Nothing before the current byte is needed any more.
    void release() { m_keepFrom = m_pos; }

    // Moves `place` on to the byte `index` of the buffer.
    void advance(Place& place, qsizetype index) const
    {
        // Columns count characters by skipping UTF-8 continuation bytes (10xxxxxx): for "a中b",
        // passing the three bytes of 中 adds one column. The place must not lie past index.
        const char* d = m_buf.constData();
        for (qsizetype q = place.index; q < index; ++q) {
            if (d[q] == '\n') {
                ++place.line;
                place.column = 1;
            } else if ((static_cast<unsigned char>(d[q]) & 0xC0) != 0x80) {
                ++place.column;
            }
        }
        place.index = index;
    }

    // Drops what is no longer needed from the front of the buffer.
    void compact()
    {
        // Nothing has been released yet, so the whole buffer is still needed.
        if (m_keepFrom == 0)
            return;
        // The line and column of the new first byte are counted on from the nearest known place
        // before m_keepFrom: m_mark when it has not moved past it, else the old start.
        Place start = m_mark.index <= m_keepFrom ? m_mark : m_start;
        advance(start, m_keepFrom);
        m_start = {0, start.line, start.column};
        m_mark = m_start;
        // abs() stays unchanged because m_pos goes down and m_base goes up by the same amount.
        // Example: m_keepFrom 100, m_pos 130 and m_base 0 become m_pos 30 and m_base 100, and
        // abs() is still 130.
        m_buf.remove(0, m_keepFrom);
        m_pos -= m_keepFrom;
        m_base += m_keepFrom;
        m_keepFrom = 0;
    }

    // Reads the next block of the device; false at its end.
    bool fill()
    {
        // Setting m_eof here also covers the in-memory parser, whose end is the end of its one
        // array.
        if (m_eof || !m_device) {
            m_eof = true;
            return false;
        }
        // Compacting first means the buffer holds only the unreleased tail plus one block, so
        // memory stays bounded while streaming.
        compact();
        // After compact(), m_pos counts the bytes since the current element's release point, which
        // is the element's size so far. The check runs only when a refill is needed.
        if (m_inStreamed && m_pos > m_streamed->elementLimit)
            stop(QStringLiteral("%1：这一项超过了 %2 MB 的上限，读取到此为止")
                     .arg(m_element)
                     .arg(m_streamed->elementLimit / (1024 * 1024)));
        // These are the document bytes outside the streamed array: everything read so far minus
        // what the array took. Example: 20 MB read, 15 MB of them streamed, leaves 5 MB to compare
        // against the 16 MB default of KeptLimits.
        if (!m_inStreamed && abs() - m_streamedTotal > m_kept.bytes)
            stop(QStringLiteral("（文档）：除 “%1” 以外的部分超过了 %2 MB 的上限，读取到此为止")
                     .arg(m_streamed->key)
                     .arg(m_kept.bytes / (1024 * 1024)));
        const qsizetype old = m_buf.size();
        // The buffer grows by a whole block and is cut back to what read() gave; a negative result
        // keeps nothing new.
        m_buf.resize(old + ReadBlock);
        const qint64 n = m_device->read(m_buf.data() + old, ReadBlock);
        m_buf.resize(old + std::max<qint64>(n, 0));
        if (n < 0)
            stop(QStringLiteral("（文档）：读取文件时出错（%1）").arg(m_device->errorString()));
        // A zero read counts as the end of the device, and later calls return false at once.
        if (n == 0)
            m_eof = true;
        return n > 0;
    }

    // ---- problems ----------------------------------------------------------

    // "第 L 行第 C 列" of a byte of the document, columns counted in characters.
    QString at(qint64 where)
    {
        // A document offset becomes a buffer index; offsets before the buffer are clamped to its
        // first byte and offsets past it to its end. Counting on from m_mark makes places asked in
        // rising order cost only the bytes between them, and a place behind m_mark restarts from
        // m_start.
        const qsizetype index = std::max<qsizetype>(0, where - m_base);
        if (index < m_mark.index)
            m_mark = m_start;
        advance(m_mark, std::min(index, m_buf.size()));
        return QStringLiteral("第 %1 行第 %2 列").arg(m_mark.line).arg(m_mark.column);
    }

    void problem(const QString& where, const QString& reason, qint64 place)
    {
        problem(where, reason, at(place));
    }

    void problem(const QString& where, const QString& reason, const QString& place)
    {
        // The problem one past ProblemLimit is not listed; reading ends instead with a line saying
        // that only the first ProblemLimit were listed.
        if (++m_count > ProblemLimit)
            stop(QStringLiteral("（文档）：问题太多，只列出了前 %1 处").arg(ProblemLimit));
        m_problems->append((where.isEmpty() ? QStringLiteral("（文档）") : where) + QStringLiteral("：") +
                           reason + QStringLiteral("（%1）").arg(place));
    }

    // Ends the reading with `line` as its last problem.
    [[noreturn]] void stop(const QString& line)
    {
        // The line is appended before throwing, so the caller finds the reason among the problems.
        m_problems->append(line);
        throw Stop{};
    }

    // A mistake in the structure: nothing after it can be placed.
    [[noreturn]] void fatal(const QString& reason, qint64 where = -1)
    {
        // Without an offset, the mistake is placed at the current byte. The byte number in the
        // message is 1-based: offset 0 is byte 1.
        if (where < 0)
            where = abs();
        stop(QStringLiteral("（文档）：JSON 格式错误（%1，第 %2 字节）：%3")
                 .arg(at(where))
                 .arg(where + 1)
                 .arg(reason));
    }

    static QString child(const QString& where, const QString& key)
    {
        // Builds the place names of nested members: "" and "tags" give "tags", and "tags[3]" and
        // "name" give "tags[3].name".
        return where.isEmpty() ? key : where + QLatin1Char('.') + key;
    }

    // ---- the grammar -------------------------------------------------------

    void skipSpace()
    {
        // Only the four JSON whitespace bytes are skipped. have() may refill inside this loop, so
        // nothing may keep a pointer into the buffer across a call.
        while (have(1)) {
            const char c = cur();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_pos;
        }
    }

    bool take(char c)
    {
        // The byte is consumed only when it matches. At the end of the input the result is false,
        // as for a mismatch, and callers use have(1) to tell the two apart in messages.
        if (have(1) && cur() == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    QJsonValue value(const QString& where, int depth)
    {
        if (!have(1))
            fatal(QStringLiteral("文档意外结束，缺少值"));
        // Outside the streamed array every value counts, the top-level object and nested
        // containers included, but keys do not, since text() reads them directly: {"a":[1,2]}
        // counts four values.
        if (m_streamed && !m_inStreamed && ++m_keptValues > m_kept.values)
            stop(QStringLiteral("（文档）：除 “%1” 以外的值超过了 %2 个，读取到此为止")
                     .arg(m_streamed->key)
                     .arg(m_kept.values));
        // Nesting depth grows only at objects and arrays, which check it against DepthLimit.
        switch (cur()) {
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
            if (cur() == '-' || (cur() >= '0' && cur() <= '9'))
                return number(where);
            fatal(QStringLiteral("无效的值"));
        }
    }

    QJsonValue literal(const char* word, const QJsonValue& v)
    {
        const qsizetype n = qstrlen(word);
        // The whole word must match. A longer run such as "truex" passes here and fails in the
        // caller as a missing comma or as trailing content.
        if (!have(n) || std::memcmp(m_buf.constData() + m_pos, word, n) != 0)
            fatal(QStringLiteral("无效的值"));
        m_pos += n;
        return v;
    }

    QJsonValue number(const QString& where)
    {
        const qint64 start = abs();
        // Offsets in the document: reading on may move the buffer.
        const auto digits = [this] {
            const qint64 from = abs();
            while (have(1) && cur() >= '0' && cur() <= '9')
                ++m_pos;
            return abs() > from;
        };
        // The grammar is followed byte by byte: an optional minus, then either a lone 0 or digits
        // starting 1 to 9. So 01 and -01 fail while 0.5 and -0 pass; a leading + or . never gets
        // here, because value() sends only a minus or a digit.
        take('-');
        if (take('0')) {
            if (have(1) && cur() >= '0' && cur() <= '9')
                fatal(QStringLiteral("无效的数字（整数部分不能以 0 开头）"));
        } else if (!digits()) {
            fatal(QStringLiteral("无效的数字"));
        }
        // A fraction and an exponent are optional but need digits once begun: 1. and 1e fail,
        // while 1.5e-3 passes.
        if (take('.') && !digits())
            fatal(QStringLiteral("无效的数字（小数点后缺少数字）"));
        if (take('e') || take('E')) {
            if (!take('+'))
                take('-');
            if (!digits())
                fatal(QStringLiteral("无效的数字（指数缺少数字）"));
        }
        // The characters are cut out again by document offset, since refills may have moved them.
        // The start is still in the buffer because release points always lie before a value.
        const QByteArray text = m_buf.mid(start - m_base, abs() - start);
        bool ok = false;
        const double v = text.toDouble(&ok);
        // A number that is valid JSON but beyond a double, such as 1e400, is a recorded problem
        // rather than a fatal one, and 0 is returned so that reading goes on.
        if (!ok || !std::isfinite(v)) {
            problem(where, QStringLiteral("数字 %1 超出了可以表示的范围").arg(QString::fromLatin1(text)),
                    start);
            return QJsonValue(0);
        }
        return QJsonValue(v);
    }

    QJsonValue array(const QString& where, int depth)
    {
        // Depth has already been raised for this array, so the 65th level of nesting is the first
        // one refused.
        if (depth > DepthLimit)
            fatal(QStringLiteral("嵌套太深"));
        ++m_pos; // [
        QJsonArray a;
        skipSpace();
        if (take(']'))
            return a;
        for (;;) {
            skipSpace();
            // Each element's place is the array's place plus its index, such as "tags[3]", and
            // elements share the array's depth.
            a.append(value(where + QStringLiteral("[%1]").arg(a.size()), depth));
            skipSpace();
            if (take(']'))
                return a;
            // The end of the input and a wrong byte get different messages, and have(1) tells
            // which one applies.
            if (!take(','))
                fatal(!have(1) ? QStringLiteral("数组没有结束（缺少 “]”）")
                               : QStringLiteral("缺少值之间的 “,”"));
        }
    }

    // The streamed array: each element to the caller as it is read, none kept.
    QJsonValue streamedArray(const QString& where, int depth)
    {
        const qint64 start = abs();
        m_inStreamed = true;
        ++m_pos; // [
        skipSpace();
        if (!take(']')) {
            for (qsizetype i = 0;; ++i) {
                // Each element starts a new release point, so the buffer drops the elements
                // already passed on and holds only the current one.
                release();
                m_element = where + QStringLiteral("[%1]").arg(i);
                skipSpace();
                // Elements get the depth an ordinary array would give them. Because m_inStreamed
                // is set, they do not count against m_kept.values.
                const QJsonValue element = value(m_element, depth + 1);
                // A false from the callback ends the reading without a message of its own, since
                // the callback has given the reason.
                if (!m_streamed->element(element, m_element))
                    throw Stop{};
                skipSpace();
                if (take(']'))
                    break;
                if (!take(','))
                    fatal(!have(1) ? QStringLiteral("数组没有结束（缺少 “]”）")
                                   : QStringLiteral("缺少值之间的 “,”"));
            }
        }
        m_inStreamed = false;
        // The array's bytes are added to m_streamedTotal, so the kept-bytes check in fill() leaves
        // them out.
        m_streamedTotal += abs() - start;
        release();
        // The object receives an empty array, because the elements went only to the callback.
        return QJsonArray();
    }

    QJsonValue object(const QString& where, int depth)
    {
        if (depth > DepthLimit)
            fatal(QStringLiteral("嵌套太深"));
        ++m_pos; // {
        QJsonObject o;
        // Every key seen so far, repeated ones included. Repeats are caught here rather than by
        // QJsonObject::insert, which would replace the earlier value.
        QSet<QString> keys;
        skipSpace();
        if (take('}'))
            return o;
        for (;;) {
            skipSpace();
            // Only a quoted name may start a member, so {a:1} fails here, and so does a comma
            // right before the closing brace.
            if (!have(1) || cur() != '"')
                fatal(!have(1) ? QStringLiteral("对象没有结束（缺少 “}”）")
                               : QStringLiteral("应为带引号的名称"));
            const qint64 keyAt = abs();
            const QString key = text(where).toString();
            // The top-level members are read past (a streamed array lets go of what it read).
            const QString keyPlace = depth == 1 ? at(keyAt) : QString();
            skipSpace();
            if (!take(':'))
                fatal(QStringLiteral("名称后缺少 “:”"));
            skipSpace();
            // Only a top-level member whose key is the streamed key and whose value opens with [
            // is streamed. The same key holding anything else is read as an ordinary kept value.
            const bool streamed =
                depth == 1 && m_streamed && key == m_streamed->key && have(1) && cur() == '[';
            const QJsonValue v =
                streamed ? streamedArray(child(where, key), depth) : value(child(where, key), depth);
            // The first value of a repeated key is the one kept. The later value is read in full,
            // so its own problems are still found, and is then reported and dropped.
            if (keys.contains(key))
                problem(child(where, key), QStringLiteral("同一个对象中这个名称出现了两次"),
                        depth == 1 ? keyPlace : at(keyAt));
            else
                o.insert(key, v);
            keys.insert(key);
            // After each top-level member the buffer may drop everything before this point, since
            // the member's value now lives in the object.
            if (depth == 1)
                release();
            skipSpace();
            if (take('}'))
                return o;
            if (!take(','))
                fatal(!have(1) ? QStringLiteral("对象没有结束（缺少 “}”）")
                               : QStringLiteral("缺少值之间的 “,”"));
        }
    }

    // Four hex digits after "\u", or -1.
    int hex4()
    {
        if (!have(4))
            return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_buf.constData()[m_pos + i];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0)
                return -1;
            v = v * 16 + d;
        }
        m_pos += 4;
        return v;
    }

    // The length of the UTF-8 sequence at the current byte, or 0 when it is
    // not valid UTF-8 (overlong forms, surrogates and values past U+10FFFF
    // included).
    int utf8Length()
    {
        // The result of have(4) is not needed. Near the end fewer bytes may be there, and cont()
        // checks each index against what is left, so a cut-off sequence counts as invalid.
        have(4);
        const qsizetype left = m_buf.size() - m_pos;
        const auto byte = [this](qsizetype i) {
            return static_cast<unsigned char>(m_buf.constData()[m_pos + i]);
        };
        const unsigned char b0 = byte(0);
        const auto cont = [&](qsizetype i) { return i < left && (byte(i) & 0xC0) == 0x80; };
        if (b0 < 0x80)
            return 1;
        // C0 and C1 could only start overlong two-byte forms, so they are refused.
        if (b0 >= 0xC2 && b0 <= 0xDF)
            return cont(1) ? 2 : 0;
        if (b0 >= 0xE0 && b0 <= 0xEF) {
            if (!cont(1) || !cont(2))
                return 0;
            // E0 followed by a byte below A0 is an overlong three-byte form, and ED followed by A0
            // or more encodes a surrogate; both are refused.
            if ((b0 == 0xE0 && byte(1) < 0xA0) || (b0 == 0xED && byte(1) >= 0xA0))
                return 0;
            return 3;
        }
        if (b0 >= 0xF0 && b0 <= 0xF4) {
            if (!cont(1) || !cont(2) || !cont(3))
                return 0;
            // F0 followed by a byte below 90 is overlong, and F4 followed by 90 or more is past
            // U+10FFFF; lead bytes from F5 up fall through to 0.
            if ((b0 == 0xF0 && byte(1) < 0x90) || (b0 == 0xF4 && byte(1) >= 0x90))
                return 0;
            return 4;
        }
        return 0;
    }

    // The valid UTF-8 sequence of `n` bytes at the current byte, decoded by
    // hand: a character such as U+FEFF is kept wherever it stands.
    void appendCharacter(QString& s, int n)
    {
        const auto* b = reinterpret_cast<const unsigned char*>(m_buf.constData() + m_pos);
        char32_t u = 0;
        switch (n) {
        case 2:
            // Example: E4 B8 AD gives (4 << 12) | (0x38 << 6) | 0x2D, which is U+4E2D.
            u = (char32_t(b[0] & 0x1F) << 6) | (b[1] & 0x3F);
            break;
        case 3:
            u = (char32_t(b[0] & 0x0F) << 12) | (char32_t(b[1] & 0x3F) << 6) | (b[2] & 0x3F);
            break;
        default:
            u = (char32_t(b[0] & 0x07) << 18) | (char32_t(b[1] & 0x3F) << 12) | (char32_t(b[2] & 0x3F) << 6) |
                (b[3] & 0x3F);
        }
        // Characters beyond U+FFFF become a UTF-16 pair: U+1F600 is appended as D83D DE00.
        if (u >= 0x10000) {
            s.append(QChar(QChar::highSurrogate(u)));
            s.append(QChar(QChar::lowSurrogate(u)));
        } else {
            s.append(QChar(char16_t(u)));
        }
        m_pos += n;
    }

    QJsonValue text(const QString& where)
    {
        const qint64 open = abs();
        ++m_pos; // "
        QString s;
        for (;;) {
            // An unfinished text is placed at its opening quote rather than at the end of the
            // input.
            if (!have(1))
                fatal(QStringLiteral("文本没有结束（缺少 “\"”）"), open);
            // A run of printable ASCII at once.
            const char* d = m_buf.constData();
            const qsizetype runStart = m_pos;
            // The run stops at the buffer's end without reading more; the next turn of the loop
            // refills through have(1).
            while (m_pos < m_buf.size()) {
                const auto c = static_cast<unsigned char>(d[m_pos]);
                if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80)
                    break;
                ++m_pos;
            }
            if (m_pos > runStart) {
                s.append(QLatin1StringView(d + runStart, m_pos - runStart));
                continue;
            }
            const auto c = static_cast<unsigned char>(cur());
            if (c == '"') {
                ++m_pos;
                return s;
            }
            if (c < 0x20) {
                const QString code = QString::number(c, 16).rightJustified(4, QLatin1Char('0')).toUpper();
                problem(where, QStringLiteral("文本中有未转义的控制字符 U+%1（应写作 \\u%1）").arg(code),
                        abs());
                ++m_pos;
                continue;
            }
            if (c == '\\') {
                escape(where, s);
                continue;
            }
            const int n = utf8Length();
            if (n == 0) {
                // Example: C3 followed by ( is one problem for C3, which lacks its continuation
                // byte, and the ( is then read as text.
                problem(where,
                        QStringLiteral("文本不是有效的 UTF-8（字节 0x%1）").arg(c, 2, 16, QLatin1Char('0')),
                        abs());
                // The bytes that went with it are part of the same mistake.
                ++m_pos;
                while (have(1) && (static_cast<unsigned char>(cur()) & 0xC0) == 0x80)
                    ++m_pos;
                continue;
            }
            appendCharacter(s, n);
        }
    }

    void escape(const QString& where, QString& s)
    {
        const qint64 backslash = abs();
        ++m_pos; // backslash
        if (!have(1))
            return; // the unfinished text is reported by the caller
        const char c = cur();
        ++m_pos;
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
        // Any other escaped byte is reported and left out together with its backslash. Printable
        // bytes are shown as written, and others as hex.
        default: {
            const QString shown =
                static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F
                    ? QStringLiteral("\\") + QLatin1Char(c)
                    : QStringLiteral("\\ 后跟字节 0x%1")
                          .arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
            problem(where, QStringLiteral("无效的转义序列 “%1”（JSON 没有这个转义）").arg(shown), backslash);
            return;
        }
        }
        const int u = hex4();
        if (u < 0) {
            problem(where, QStringLiteral("无效的转义序列：\\u 后应有四位十六进制数字"), backslash);
            return;
        }
        // A lone low half is refused. Its four digits are already consumed, so reading goes on
        // after them.
        if (QChar::isLowSurrogate(u)) {
            problem(where, QStringLiteral("\\u%1 是不成对的代理项").arg(u, 4, 16, QLatin1Char('0')),
                    backslash);
            return;
        }
        if (QChar::isHighSurrogate(u)) {
            if (have(2) && cur() == '\\' && m_buf.constData()[m_pos + 1] == 'u') {
                const qint64 second = abs();
                m_pos += 2;
                const int low = hex4();
                if (low >= 0 && QChar::isLowSurrogate(low)) {
                    s.append(QChar(u));
                    s.append(QChar(low));
                    return;
                }
                m_pos = second - m_base;
            }
            problem(where, QStringLiteral("\\u%1 是不成对的代理项").arg(u, 4, 16, QLatin1Char('0')),
                    backslash);
            return;
        }
        s.append(QChar(u));
    }

    QStringList* m_problems;
    // The number of recorded problems; document() returns nothing whenever it is not zero.
    int m_count = 0;

    QIODevice* m_device = nullptr;
    KeptLimits m_kept;
    // Values read outside the streamed array, compared against m_kept.values.
    qint64 m_keptValues = 0;
    const StreamedArray* m_streamed = nullptr;
    bool m_inStreamed = false;
    qint64 m_streamedTotal = 0; // bytes of the document the streamed array took
    QString m_element;          // the place of the streamed element being read

    QByteArray m_buf;
    bool m_eof = false;
    qsizetype m_pos = 0;      // the current byte of the buffer
    qsizetype m_keepFrom = 0; // bytes before it are no longer needed
    qint64 m_base = 0;        // where the buffer starts in the document
    Place m_start;            // the buffer's first byte
    Place m_mark;             // the last byte placed (places are mostly asked in order)
};

} // namespace

// Each call builds a fresh Parser. Problems are appended to the list, which is never cleared.
std::optional<QJsonValue> parse(const QByteArray& bytes, QStringList* problems)
{
    return Parser(bytes, problems).document();
}

std::optional<QJsonValue> parse(QIODevice& device, const KeptLimits& kept, const StreamedArray& streamed,
                                QStringList* problems)
{
    return Parser(device, kept, streamed, problems).document();
}

} // namespace StrictJson
