#pragma once

#include <QString>
#include <QTextStream>

// A line of text output made safe for a terminal and for line-by-line
// readers: control characters (C0, DEL, C1) and the Unicode line and
// paragraph separators are written as escapes (\n, \t, \r, \e, \xHH, \u2028,
// \u2029) and a backslash is doubled, so one item stays one line, nothing
// reaches the terminal as a control sequence, and the text can be recovered.
QString terminalSafe(const QString& text);

// A character a terminal may act on instead of showing: C0, DEL, C1, U+2028, U+2029.
inline bool isTerminalControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// One line on standard error, "morrowleaf-cli：" and the message; what the
// message quotes (arguments, paths, texts) is written terminal-safe.
void complain(QTextStream& err, const QString& message);
