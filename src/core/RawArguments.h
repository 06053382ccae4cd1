#pragma once

#include <QString>
#include <QStringList>

// A program's arguments (argv without the program name) decoded as file
// names are. An argument whose bytes do not come back unchanged from that
// decoding (bytes that are not valid UTF-8 text) would name another
// directory or file than the one meant, so it is refused with a message
// instead of being used changed.
struct RawArguments
{
    QStringList args;
    QString error; // empty when every argument is kept as it was given

    static RawArguments decode(int argc, const char* const* argv);
};
