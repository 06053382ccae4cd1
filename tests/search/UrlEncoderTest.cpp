/*
 * Checks percentEncodeGbk, which writes each of a string's GBK bytes as % and two upper-case hex
 * digits, ASCII letters and spaces included. Characters without a GBK form, invisible format
 * characters among them, each become one ? (%3F). Unpaired surrogate halves also become one ?
 * each, while a proper surrogate pair counts as one character.
 */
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
    // Each case carries its reason, printed when the encoding differs.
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
        // Characters without a GBK form that the code page converter would
        // drop without a trace: each is still one "?".
        {u"a\u200Bb", "%61%3F%62", "zero-width space"},
        {u"a\u200Db", "%61%3F%62", "zero-width joiner"},
        {u"\u2060", "%3F", "word joiner"},
        {u"a\uFEFF", "%61%3F", "zero-width no-break space (a byte order mark after a letter)"},
        {u"\u00AD", "%3F", "soft hyphen"},
        {u"\u034F", "%3F", "combining grapheme joiner"},
        {u"\u180E", "%3F", "Mongolian vowel separator"},
        {u"\u4E2D\uFE0F", "%D6%D0%3F", "variation selector after a Chinese character"},
        {u"x\U000E0100", "%78%3F", "variation selector beyond the BMP"},
        {u"\u202E", "%3F", "right-to-left override"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(percentEncodeGbk(QString::fromUtf16(c.text)), QString::fromLatin1(c.encoded)) << c.why;
}

TEST(UrlEncoder, LoneSurrogatesAnywhereBecomeQuestionMarks)
{
    // The two halves of one character beyond the BMP; used apart, neither has a GBK form.
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    struct Case
    {
        QString text;
        const char* encoded;
        const char* why;
    };
    const Case cases[] = {
        {QStringLiteral("ab") + high, "%61%62%3F", "a high half at the end"},
        {high + QStringLiteral("ab"), "%3F%61%62", "a high half at the start"},
        {QStringLiteral("a") + high + QStringLiteral("b"), "%61%3F%62", "a high half in the middle"},
        {QStringLiteral("a") + low, "%61%3F", "a low half alone"},
        {QString(low) + high, "%3F%3F", "halves in the wrong order"},
        {QString(high) + low, "%3F", "a whole pair: one character"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(percentEncodeGbk(c.text), QString::fromLatin1(c.encoded)) << c.why;
}
