/*
 * Checks StrictJson against input that lenient readers would accept. Each bad document must fail
 * with exactly one problem that contains the expected message. Problems inside texts are gathered
 * in document order, each with its path and place, and valid JSON must read back as the matching
 * Qt values. The streaming tests pass the same documents through a device that gives one to five
 * bytes per read and collect the "s" array through a callback. They require the same problems and
 * value as a whole-buffer parse, and a stop when the non-object top level or a size limit is hit.
 */
#include "cli/StrictJson.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Joins the problems one per line, so a failed assertion prints every problem found.
std::string shown(const QStringList& problems)
{
    return problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(StrictJson, WhatLenientReadersTakeIsAProblemWithItsPlace)
{
    struct Case
    {
        QByteArray json;
        QString problem; // found in the one problem reported
        const char* why;
    };
    // Problem texts are matched as substrings, so a case can check a path and a place or just the
    // kind of problem. In the key-twice case, column 24 is the opening quote of the second "c". In
    // the leading-zero case, column 8 and byte 8 both fall on the "1" after the zero.
    const Case cases[] = {
        {R"({"a": "\x41"})", QStringLiteral("a：无效的转义序列 “\\x”"), "\\x is not a JSON escape"},
        {R"({"a": ["ok", "\q"]})", QStringLiteral("a[1]：无效的转义序列 “\\q”"), "\\q"},
        {R"({"a": "\v"})", QStringLiteral("无效的转义序列 “\\v”"), "\\v"},
        {R"({"a": "\0"})", QStringLiteral("无效的转义序列 “\\0”"), "\\0"},
        {R"({"a": "\u12"})", QStringLiteral("\\u 后应有四位十六进制数字"), "a short \\u"},
        {"{\"a\": \"x\x1ey\"}", QStringLiteral("a：文本中有未转义的控制字符 U+001E"), "a raw U+001E"},
        {"{\"a\": \"two\nlines\"}", QStringLiteral("未转义的控制字符 U+000A"), "a raw line break in a text"},
        {R"({"a": 1, "b": {"c": 2, "c": 3}})",
         QStringLiteral("b.c：同一个对象中这个名称出现了两次（第 1 行第 24 列）"),
         "a key given twice, with its line and column"},
        {R"({"a": "\ud83d"})", QStringLiteral("\\ud83d 是不成对的代理项"), "a high surrogate alone"},
        {R"({"a": "\ude00x"})", QStringLiteral("\\ude00 是不成对的代理项"), "a low surrogate first"},
        {"{\"a\": \"\xC0\x80\"}", QStringLiteral("a：文本不是有效的 UTF-8"), "an overlong zero"},
        {"{\"a\": \"\xED\xA0\x80\"}", QStringLiteral("文本不是有效的 UTF-8"), "a surrogate in UTF-8"},
        {"{\"a\": \"\xF5\x80\x80\x80\"}", QStringLiteral("文本不是有效的 UTF-8"), "past U+10FFFF"},
        {R"({"a": 01})", QStringLiteral("（文档）：JSON 格式错误（第 1 行第 8 列，第 8 字节）：无效的数字"),
         "a leading zero"},
        {R"({"a": +1})", QStringLiteral("JSON 格式错误"), "a plus sign"},
        {R"({"a": .5})", QStringLiteral("JSON 格式错误"), "no integer part"},
        {R"({"a": 1.})", QStringLiteral("小数点后缺少数字"), "no fraction digits"},
        {R"({"a": 1e})", QStringLiteral("指数缺少数字"), "no exponent digits"},
        {R"({"a": NaN})", QStringLiteral("无效的值"), "NaN"},
        {R"({"a": 'x'})", QStringLiteral("无效的值"), "single quotes"},
        {R"({a: 1})", QStringLiteral("应为带引号的名称"), "a bare key"},
        {R"({"a": 1,})", QStringLiteral("应为带引号的名称"), "a trailing comma in an object"},
        {R"([1, 2,])", QStringLiteral("无效的值"), "a trailing comma in an array"},
        {R"({"a": 1} x)", QStringLiteral("文档结束后还有多余内容"), "garbage after the document"},
        {R"({"a": 1} {"b": 2})", QStringLiteral("文档结束后还有多余内容"), "two documents"},
        {R"({"a": [1 2]})", QStringLiteral("缺少值之间的 “,”"), "a missing comma"},
        {R"({"a": "open)", QStringLiteral("文本没有结束"), "an unfinished text"},
        {R"({"a": [1)", QStringLiteral("数组没有结束"), "an unfinished array"},
        {"", QStringLiteral("文档是空的"), "nothing"},
        {"\f{}", QStringLiteral("无效的值"), "a form feed is not white space"},
        {QByteArray(100, '[') + QByteArray(100, ']'), QStringLiteral("嵌套太深"),
         "nested beyond any document"},
        {"// note\n{}", QStringLiteral("无效的值"), "a comment"},
    };
    for (const Case& c : cases) {
        QStringList problems;
        EXPECT_FALSE(StrictJson::parse(c.json, &problems)) << c.why;
        // Exactly one problem is required, so a single mistake must not also produce follow-on
        // problems further along the document.
        ASSERT_EQ(problems.size(), 1) << c.why << "\n" << shown(problems);
        EXPECT_TRUE(problems.first().contains(c.problem)) << c.why << "\n" << shown(problems);
    }
}

TEST(StrictJson, ProblemsInsideTextsAreAllListedInOrder)
{
    QStringList problems;
    EXPECT_FALSE(StrictJson::parse("{\"tags\": [{\"name\": \"\\x\"}, {\"name\": \"a\x01\"}],\n \"tags\": 1}",
                                   &problems));
    EXPECT_EQ(
        problems,
        QStringList(
            {QStringLiteral("tags[0].name：无效的转义序列 “\\x”（JSON 没有这个转义）（第 1 行第 21 列）"),
             QStringLiteral(
                 "tags[1].name：文本中有未转义的控制字符 U+0001（应写作 \\u0001）（第 1 行第 38 列）"),
             QStringLiteral("tags：同一个对象中这个名称出现了两次（第 2 行第 2 列）")}));

    // A document of nothing but mistakes is cut short.
    QStringList many;
    // Five hundred raw control characters give a list of 101 entries, and the last entry says
    // there are too many problems.
    EXPECT_FALSE(StrictJson::parse("[\"" + QByteArray(500, '\x01') + "\"]", &many));
    EXPECT_EQ(many.size(), 101);
    EXPECT_TRUE(many.last().contains(QStringLiteral("问题太多")));
}

TEST(StrictJson, JsonItselfIsReadAsWritten)
{
    QStringList problems;
    const auto v = StrictJson::parse(
        "\xEF\xBB\xBF { \"t\" : [\"\\\"\\\\\\/\\b\\f\\n\\r\\t\", \"\\u4e2D\\ud83d\\ude00\", \"汉字\"],\r\n"
        "\t\"n\": [0, -1.5e+3, 2E-2, 10], \"l\": [true, false, null], \"e\": {}, \"a\": [] }",
        &problems);
    ASSERT_TRUE(v) << shown(problems);
    EXPECT_TRUE(problems.isEmpty());
    const QJsonObject o = v->toObject();
    EXPECT_EQ(o.value(QStringLiteral("t")).toArray(),
              QJsonArray({QStringLiteral("\"\\/\b\f\n\r\t"), QString::fromUtf16(u"\u4E2D\U0001F600"),
                          QStringLiteral("汉字")}));
    // Exponents are applied as written: -1.5e+3 reads as -1500 and 2E-2 reads as 0.02.
    EXPECT_EQ(o.value(QStringLiteral("n")).toArray(), QJsonArray({0, -1500.0, 0.02, 10}));
    EXPECT_EQ(o.value(QStringLiteral("l")).toArray(), QJsonArray({true, false, QJsonValue()}));
    EXPECT_EQ(o.value(QStringLiteral("e")).toObject(), QJsonObject());
    EXPECT_EQ(o.value(QStringLiteral("a")).toArray(), QJsonArray());
}

namespace {

// Gives its bytes a few at a time (1 to 5 a read), so that every token of a
// document falls across the edge of what the reader has read so far.
class TrickleDevice : public QIODevice
{
public:
    explicit TrickleDevice(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    // Marked sequential, so the reader cannot seek or learn the size in advance. It has to work
    // with whatever each read returns.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 most) override
    {
        // The read sizes cycle 1, 2, 3, 4, 5, 1, … and are capped by the caller's request and by
        // the bytes left. For example, the sixth read gives at most 1 byte. Once every byte has
        // been given, n is 0.
        const qint64 n = std::min({most, qint64(1 + m_reads++ % 5), qint64(m_bytes.size()) - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    // Offset of the next byte to give.
    qint64 m_at = 0;
    // Counts the reads, and the count picks the next read size.
    int m_reads = 0;
};

// A document read as a stream, its array "s" gathered back from the elements.
std::optional<QJsonValue> streamed(const QByteArray& json, QStringList* problems,
                                   const StrictJson::KeptLimits& kept = {})
{
    TrickleDevice device(json);
    QJsonArray elements;
    // Any single element over 64 bytes is refused, which the 200-byte element case relies on. The
    // callback returns true after each element so that reading goes on.
    const StrictJson::StreamedArray s{.key = QStringLiteral("s"),
                                      .elementLimit = 64,
                                      .element = [&elements](const QJsonValue& v, const QString&) {
                                          elements.append(v);
                                          return true;
                                      }};
    std::optional<QJsonValue> v = StrictJson::parse(device, kept, s, problems);
    // The streamed result's "s" is replaced by the elements the callback received, so that it can
    // be compared whole with a plain parse.
    if (v && v->toObject().contains(QStringLiteral("s"))) {
        QJsonObject o = v->toObject();
        o.insert(QStringLiteral("s"), elements);
        v = o;
    }
    return v;
}

} // namespace

TEST(StrictJson, AStreamReadsAsTheWholeDocumentWhereverItsBlocksEnd)
{
    // The first document is valid. The others mix problems inside and outside "s": a missing comma
    // after a line break, an unfinished text, and "s" given as a non-array.
    const QByteArray documents[] = {
        "\xEF\xBB\xBF { \"t\" : [\"\\\"\\\\\\/\\b\\f\\n\\r\\t\", \"\\u4e2D\\ud83d\\ude00\", \"汉字\"],\r\n"
        "\t\"s\": [0, -1.5e+3, 2E-2, 10, {\"k\": \"甲\xEF\xBB\xBF乙\", \"n\": 123456789}, "
        "\"\xF0\x9F\x98\x80\"],"
        " \"l\": [true, false, null], \"e\": {}, \"a\": [] }",
        "{\"s\": [{\"a\": \"\\x41\"}, {\"a\": 1, \"a\": 2}, \"x\x01y\", 1e400],\n \"b\": \"\xC0\x80\", "
        "\"b\": 01}",
        "{\"a\": 1, \"s\": [1, 2,\n 3 4]}",
        "{\"s\": [\"\\ud83d\\u0041\", \"open",
        "{\"s\": \"not an array\", \"t\": [\"\\ude00\"]}",
    };
    for (const QByteArray& json : documents) {
        QStringList whole;
        QStringList stream;
        const std::optional<QJsonValue> a = StrictJson::parse(json, &whole);
        const std::optional<QJsonValue> b = streamed(json, &stream);
        // Both the wording and the order of the problems must match the whole-buffer parse,
        // whatever the edges of the reads.
        EXPECT_EQ(stream, whole) << json.toStdString();
        EXPECT_EQ(a.has_value(), b.has_value()) << json.toStdString();
        if (a && b) {
            EXPECT_EQ(*a, *b) << json.toStdString();
        }
    }
    // U+FEFF inside a text is kept.
    QStringList problems;
    // Only the leading byte-order mark is skipped. The one inside "k" must stay in the text.
    const auto v = streamed(documents[0], &problems);
    ASSERT_TRUE(v) << shown(problems);
    EXPECT_EQ(v->toObject().value(QStringLiteral("s")).toArray()[4].toObject().value(QStringLiteral("k")),
              QString::fromUtf16(u"甲\uFEFF乙"));
}

TEST(StrictJson, AStreamStopsWhereItWouldKeepTooMuch)
{
    const struct
    {
        QByteArray json;
        StrictJson::KeptLimits kept;
        QString problem;
    } cases[] = {
        {"[1, 2]", {}, QStringLiteral("文档应是一个以 “{” 开始的 JSON 对象")},
        {"{\"s\": [\"" + QByteArray(200, 'x') + "\"]}", {}, QStringLiteral("s[0]：这一项超过了")},
        {"{\"t\": \"" + QByteArray(200, 'x') + "\"}",
         {.bytes = 100, .values = 10},
         QStringLiteral("除 “s” 以外的部分超过了")},
        {"{\"t\": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]}",
         {.bytes = 1000, .values = 10},
         QStringLiteral("除 “s” 以外的值超过了 10 个")},
    };
    for (const auto& c : cases) {
        QStringList problems;
        EXPECT_FALSE(streamed(c.json, &problems, c.kept)) << c.json.toStdString();
        ASSERT_FALSE(problems.isEmpty()) << c.json.toStdString();
        // Only the last problem is checked, because problems found earlier in the document may
        // come before the one that stops the stream.
        EXPECT_TRUE(problems.last().contains(c.problem)) << shown(problems);
    }
}
