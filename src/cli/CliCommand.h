#pragma once

#include "cli/ParsedOptions.h"
#include "cli/ResultWriter.h"

#include <QList>
#include <QString>
#include <QTextStream>
#include <optional>

// The tool's exit codes.
namespace ExitCode {
constexpr int Done = 0;
constexpr int DataError = 1; // also a batch the tag cannot give, and output that could not be written
constexpr int UsageError = 2;
} // namespace ExitCode

// Where a command writes: its results (checked; a batch ends when they are
// lost) and its messages.
struct CommandIo
{
    ResultWriter& out;
    QTextStream& err;

    // The message on standard error; returns `code`.
    int fail(int code, const QString& message);
};

// One command of the tool. The tool reads the arguments after the command's
// name against `options` and `words` and, unless that finds a usage problem,
// runs it.
//
// A new command is a run function (beside the commands of its kind, or in a
// file of its own) and a row of the tool's command table (CliApp.cpp) with
// its options and help lines. A new option is a CliOption in the rows of the
// commands that take it (one that several take lives in CommonOptions or in
// its commands' header), read in the run function with has() and value().
struct CliCommand
{
    QString name;
    QList<CliOption> options;
    CliWords words = CliWords::None;
    // Checks the values first (a bad one is a usage error, before any data is
    // touched); returns the exit code.
    int (*run)(const ParsedOptions& options, CommandIo& io);
    // The command's lines in --help, as printed.
    QString help;
};

// Options more than one command takes, read the same way by each.
namespace CommonOptions {
inline const CliOption Count{QStringLiteral("--count")};
// --count K into `count` (left as it is when not given), or the usage problem.
std::optional<QString> readCount(const ParsedOptions& options, int& count);
} // namespace CommonOptions
