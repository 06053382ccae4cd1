/*
 * Checks Gbk::encode and Gbk::decode against tables of text and byte pairs. Encoding must give
 * code page 936 bytes, with one "?" for each character that has no form. Decoding must turn zero
 * bytes, bad trail bytes and cut-off lead bytes into readable text instead of failing.
 */
#include "core/Gbk.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

TEST(Gbk, EncodesCodePage936)
{
    struct Case
    {
        const char16_t* text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {u"abc", "abc"},
        {u"化妆品", "\xBB\xAF\xD7\xB1\xC6\xB7"},
        {u"€", "\x80"},          // the one single-byte character above ASCII
        {u"\u3000", "\xA1\xA1"}, // full-width space
        {u"\U0001F600x", "?x"},  // no GBK form: one "?" per character
        {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gbk::encode(QString::fromUtf16(c.text)), c.bytes)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(Gbk, DecodesLeniently)
{
    struct Case
    {
        // Built with an explicit length where the input holds a zero byte, since a plain literal
        // would end there.
        QByteArray bytes;
        const char16_t* text;
        const char* why;
    };
    // Literals are split where a letter follows a hex escape, because the escape would otherwise
    // take "b" as one more hex digit.
    const Case cases[] = {
        {"\xD6\xD0", u"中", "a double-byte character"},
        {QByteArray("a\0b", 3), u"a b", "a zero byte reads as a space"},
        {"\xA1\x7F"
         "b",
         u"\uFFFD\x7F"
         "b",
         "a bad trail byte is read again on its own"},
        {"\x81\x30z",
         u"\uFFFD"
         "0z",
         "a four-byte GB18030 lead does not swallow the digit"},
        {"xy\xB0", u"xy", "a lead byte cut off at the end is dropped"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gbk::decode(c.bytes), QString::fromUtf16(c.text)) << c.why;
}
