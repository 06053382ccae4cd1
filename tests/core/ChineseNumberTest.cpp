/*
 * Checks ChineseNumber's two formatters against fixed tables. count writes numbers below 10000
 * exactly with thousands commas. Larger ones are scaled into 万, 亿, 万亿 or 亿亿 with four significant
 * digits at most, and the out-parameter reports whether rounding lost anything. percent rounds a
 * ratio to a whole percent.
 */
#include "core/ChineseNumber.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>
#include <limits>

TEST(ChineseNumber, Counts)
{
    struct Case
    {
        quint64 n;
        const char16_t* text;
        bool approximate;
    };
    const Case cases[] = {
        {0, u"0", false},
        {21, u"21", false},
        {999, u"999", false},
        {1000, u"1,000", false},
        {1234, u"1,234", false},
        {9999, u"9,999", false},
        {10000, u"1万", false},
        {12345, u"1.235万", true},     // a half rounds up
        {12340, u"1.234万", false},    // trailing zeros dropped, still exact
        {99994999, u"9999万", true},   // rounds down within 万
        {99995000, u"1亿", true},      // rounds up into the next unit
        {387420489, u"3.874亿", true}, // 3^18
        {774840978, u"7.748亿", true},
        {1033121304, u"10.33亿", true},
        {1000000000000ULL, u"1万亿", false},
        {12157665459056928801ULL, u"1216亿亿", true}, // 3^40
        {std::numeric_limits<quint64>::max(), u"1845亿亿", true},
    };
    for (const Case& c : cases) {
        // Starts opposite the expected flag, so a count that never writes it fails.
        bool approximate = !c.approximate;
        EXPECT_EQ(ChineseNumber::count(c.n, &approximate), QString::fromUtf16(c.text)) << c.n;
        EXPECT_EQ(approximate, c.approximate) << c.n;
    }
}

TEST(ChineseNumber, Percentages)
{
    struct Case
    {
        quint64 numerator;
        quint64 denominator;
        const char* text;
    };
    // Halves round up (1/200 is 0.5% and shows 1%), and ratios above one are not capped: 7/5 shows
    // 140%.
    const Case cases[] = {
        {0, 5, "0%"},   {1, 1, "100%"}, {59, 171, "35%"}, // 34.50...
        {1, 200, "1%"}, {1, 201, "0%"}, {131, 360, "36%"}, {2, 3, "67%"}, {1, 3, "33%"}, {7, 5, "140%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChineseNumber::percent(c.numerator, c.denominator), QString::fromLatin1(c.text))
            << c.numerator << "/" << c.denominator;
}
