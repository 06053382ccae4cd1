/*
 * Escapes control characters and backslashes in text bound for a terminal, and writes error lines
 * through that escaping. terminalSafe scans for the first character that needs an escape and
 * returns the input itself when there is none. Otherwise it copies the clean prefix and escapes
 * the rest one character at a time. complain puts the tool's name before the escaped message.
 */
#include "cli/TerminalText.h"

namespace {

bool needsEscape(char16_t c)
{
    return isTerminalControl(c) || c == u'\\';
}

} // namespace

QString terminalSafe(const QString& text)
{
    qsizetype i = 0;
    // Finds the first character needing an escape, so text with none is returned without building
    // a new string.
    while (i < text.size() && !needsEscape(text.at(i).unicode()))
        ++i;
    if (i == text.size())
        return text;

    QString safe = text.left(i);
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!needsEscape(c)) {
            safe.append(QChar(c));
            continue;
        }
        switch (c) {
        case u'\\':
            safe.append(QStringLiteral("\\\\"));
            break;
        case u'\n':
            safe.append(QStringLiteral("\\n"));
            break;
        case u'\t':
            safe.append(QStringLiteral("\\t"));
            break;
        case u'\r':
            safe.append(QStringLiteral("\\r"));
            break;
        case 0x1B:
            safe.append(QStringLiteral("\\e"));
            break;
        case 0x2028:
        case 0x2029:
            // U+2028 and U+2029 take four hex digits; every other escaped control character lies
            // below 0xA0 and fits in two, e.g. 0x7F gives \x7f.
            safe.append(QStringLiteral("\\u%1").arg(static_cast<int>(c), 4, 16, QLatin1Char('0')));
            break;
        default:
            safe.append(QStringLiteral("\\x%1").arg(static_cast<int>(c), 2, 16, QLatin1Char('0')));
            break;
        }
    }
    return safe;
}

void complain(QTextStream& err, const QString& message)
{
    err << QStringLiteral("morrowleaf-cli：") << terminalSafe(message) << Qt::endl;
}
