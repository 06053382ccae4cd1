#pragma once

#include "cli/CliCommand.h"

// The tool's command over the posting log: `history` lists the postings
// (newest first), clears them (--clear, saying how many) or replaces a
// damaged log by an empty one (--repair, keeping the damaged file).
namespace PostingCommands {

inline const CliOption Since{QStringLiteral("--since")};
inline const CliOption Clear{QStringLiteral("--clear"), true};
inline const CliOption Repair{QStringLiteral("--repair"), true};

int history(const ParsedOptions& options, CommandIo& io);

} // namespace PostingCommands
