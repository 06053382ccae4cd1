#pragma once

#include "cli/CliCommand.h"

// The tool's commands that need no data directory: `encode` (a keyword's
// GBK bytes percent-encoded, as a search address takes them) and `account`
// (generated accounts).
namespace StandaloneCommands {

inline const CliOption Service{QStringLiteral("--service")};

int encode(const ParsedOptions& options, CommandIo& io);
int account(const ParsedOptions& options, CommandIo& io);

} // namespace StandaloneCommands
