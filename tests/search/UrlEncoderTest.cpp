#include "search/UrlEncoder.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

TEST(UrlEncoder, PercentEncodesEveryGbkByte)
{
    struct Case
    {
        const char16_t* text;
        const char* encoded;
        const char* why;
    };
    const Case cases[] = {
        {u"abc", "%61%62%63", "ASCII letters are encoded too"},
        {u"a b", "%61%20%62", "a space is %20, never +"},
        {u"中", "%D6%D0", "one Chinese character, two bytes"},
        {u"化妆品", "%BB%AF%D7%B1%C6%B7", "a keyword of the default store"},
        {u"", "", "nothing in, nothing out"},
        {u"   ", "%20%20%20", "one %20 per space"},
        {u"\t", "%09", "a byte below 16 keeps its leading zero"},
        {u"\U0001F600", "%3F", "no GBK form: the default character ?"},
        {u"a&b=c/d?", "%61%26%62%3D%63%2F%64%3F", "reserved characters cannot break the query"},
        {u"€", "%80", "the one single-byte character above ASCII"},
        {u"\u3000", "%A1%A1", "full-width space"},
        {u"\x7F", "%7F", "the highest ASCII byte"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GBKEncodeURI(QString::fromUtf16(c.text)), QString::fromLatin1(c.encoded)) << c.why;
}
