#include "cli/StrictJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(o.value(QStringLiteral("n")).toArray(), QJsonArray({0, -1500.0, 0.02, 10}));
    EXPECT_EQ(o.value(QStringLiteral("l")).toArray(), QJsonArray({true, false, QJsonValue()}));
    EXPECT_EQ(o.value(QStringLiteral("e")).toObject(), QJsonObject());
    EXPECT_EQ(o.value(QStringLiteral("a")).toArray(), QJsonArray());
}
