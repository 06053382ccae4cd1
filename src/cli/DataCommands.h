#pragma once

#include "cli/CliCommand.h"

// The tool's commands over the data directory as a whole: `init` (create the
// missing files), `names` (the tags' numbers and names), `export`
// (everything as one JSON document) and `import` (such a document back,
// checked in full first, its postings merged into the log or, with
// --replace-postings, in place of it).
namespace DataCommands {

inline const CliOption Output{QStringLiteral("--output")};
inline const CliOption DryRun{QStringLiteral("--dry-run"), true};
inline const CliOption ReplacePostings{QStringLiteral("--replace-postings"), true};

int init(const ParsedOptions& options, CommandIo& io);
int names(const ParsedOptions& options, CommandIo& io);
int exportData(const ParsedOptions& options, CommandIo& io);
int importData(const ParsedOptions& options, CommandIo& io);

} // namespace DataCommands
