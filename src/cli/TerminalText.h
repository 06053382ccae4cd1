#pragma once

#include <QString>

// Every line of slot text the command-line tool prints as plain text passes
// through here, so that a text stays one line and nothing in it reaches the
// terminal as a control sequence. For now the texts pass unchanged.
inline QString terminalSafe(const QString& text)
{
    return text;
}
