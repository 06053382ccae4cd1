#pragma once

#include <QString>
#include <QStringList>

// The desktop program's own options: --data-dir DIR (or --data-dir=DIR),
// -h/--help and --version. Single-dash options belong to Qt (-platform,
// -style, ...) and are left for it; anything else is refused with a message.
struct ProgramArguments
{
    // What the command line asks for: start the program, or only print the
    // usage or the version (answered before Qt starts, without a display).
    enum class Request
    {
        Run,
        Help,
        Version
    };

    Request request = Request::Run;
    QString dataDir;
    QString error; // empty when the arguments are fine
    QStringList forQt;

    // Arguments are read in order: the first -h/--help or --version decides
    // and whatever follows it is not looked at.
    static ProgramArguments parse(const QStringList& args);
    // The message for an argument neither we nor Qt know.
    static QString unknownArgument(const QString& arg);
    // The usage text for --help, naming the real default data directory.
    static QString usage();
    // "morrowleaf <version>" for --version.
    static QString versionLine();
    // From the bytes the shell passed (argv, program name first): an argument
    // that is not valid text is refused rather than changed.
    static ProgramArguments parse(int argc, const char* const* argv);
};
