#pragma once

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

// The command-line tool: batch generation and scripting over the same stores
// and generators as the desktop program. `args` excludes the program name.
// Results go to `out` as UTF-8, written as they are made; a failed write ends
// a batch, and the device's owner reports it. Returns the exit code: 0 done,
// 1 data error, 2 usage error.
int runCli(const QStringList& args, QIODevice& out, QTextStream& err);
// The same from the bytes the shell passed (argv, program name first); an
// argument that is not valid text is refused as a usage error, never changed.
int runCli(int argc, const char* const* argv, QIODevice& out, QTextStream& err);
// The tool as a process: arguments from argv, results on standard output,
// messages on standard error. Every write of the results is checked, and the
// final flush and close: results that did not all get out are a message
// and exit code 1, never a success.
int runCliProcess(int argc, const char* const* argv);
