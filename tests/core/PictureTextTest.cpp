/*
 * Checks how pictureText turns an SVG's text elements into lines of plain text, and that a picture
 * with no text, or bytes that are not SVG, give an empty string.
 */
#include "core/PictureText.h"

#include <gtest/gtest.h>

TEST(PictureText, ReadsAPicturesWordsAsLines)
{
    // In the first case a lone number and the element just right of it, one unit lower, become one
    // numbered line, and an element at the same left edge on the next row carries on the line
    // above with no separator.
    const struct
    {
        const char* what;
        QByteArray svg;
        QString text;
    } cases[] = {
        {"heading, numbered lines, a line going on at the same left edge",
         R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="9" height="9"/>
            <text x="150" y="16" text-anchor="middle">使用帮助</text>
            <text x="15" y="41" text-anchor="middle">1</text>
            <text x="27" y="42">点【打开标签】，选定一个标签。</text>
            <text x="15" y="61" text-anchor="middle">2</text>
            <text x="27" y="62">分别编辑本标签的</text>
            <text x="27" y="82">标题词组和文章句子。</text>
            <text x="150" y="200" text-anchor="middle">点击下载软件最新版本</text>
            <text x="150" y="220" text-anchor="middle">点击此处关闭帮助</text></svg>)",
         QStringLiteral(
             "使用帮助\n1. 点【打开标签】，选定一个标签。\n2. 分别编辑本标签的标题词组和文章句子。\n"
             "点击下载软件最新版本\n点击此处关闭帮助")},
        // A line that ends a sentence stands alone even at the same left edge;
        // spans and spaces inside an element read as one line.
        {"sentence ends",
         R"(<svg><text x="5">第一句。</text><text x="5">第二句：</text><text x="5"><tspan>第</tspan>  <tspan>三</tspan></text></svg>)",
         QStringLiteral("第一句。\n第二句：\n第 三")},
        {"no words", "<svg><rect/></svg>", QString()},
        {"not a picture at all", "not svg <<<", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictureText(c.svg), c.text) << c.what;
}
