#include "cli/TerminalText.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

TEST(TerminalText, ControlCharactersAreEscapedAndTheRestKept)
{
    struct Case
    {
        QString text;
        QString shown;
        const char* why;
    };
    const Case cases[] = {
        {QStringLiteral("标题 abc，。"), QStringLiteral("标题 abc，。"), "ordinary text is left alone"},
        {QStringLiteral("a\nb"), QStringLiteral("a\\nb"), "a newline would split the item"},
        {QStringLiteral("a\r\n"), QStringLiteral("a\\r\\n"), "carriage return"},
        {QStringLiteral("x\ty"), QStringLiteral("x\\ty"), "tab"},
        {QStringLiteral("\x1b[2J"), QStringLiteral("\\e[2J"), "an escape sequence would clear the screen"},
        {QString(QChar(0)) + QStringLiteral("\a\x7f"), QStringLiteral("\\x00\\x07\\x7f"), "NUL, BEL, DEL"},
        {QStringLiteral("\u0085\u009b31m"), QStringLiteral("\\x85\\x9b31m"), "C1 controls (NEL, CSI)"},
        {QStringLiteral("a\u2028b\u2029"), QStringLiteral("a\\u2028b\\u2029"),
         "line and paragraph separators"},
        {QStringLiteral("C:\\dir\\n"), QStringLiteral("C:\\\\dir\\\\n"), "a backslash is doubled"},
        {QString(), QString(), "empty"},
    };
    // An empty input must give an empty output.
    for (const Case& c : cases)
        EXPECT_EQ(terminalSafe(c.text), c.shown) << c.why;
}
