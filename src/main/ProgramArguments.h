#pragma once

#include <QString>
#include <QStringList>

// The desktop program's own options: --data-dir DIR (or --data-dir=DIR).
// Single-dash options belong to Qt (-platform, -style, ...) and are left for
// it; anything else is refused with a message.
struct ProgramArguments
{
    QString dataDir;
    QString error; // empty when the arguments are fine
    QStringList forQt;

    static ProgramArguments parse(const QStringList& args);
    // From the bytes the shell passed (argv, program name first): an argument
    // that is not valid text is refused rather than changed.
    static ProgramArguments parse(int argc, const char* const* argv);
};
