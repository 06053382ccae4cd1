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
};
