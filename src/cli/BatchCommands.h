#pragma once

#include "cli/CliCommand.h"

// The tool's batch commands over one tag (--tag N, or the tag's name):
// `title`, `article`, `pairs` (a title and an article per posting) and
// `stats` (how many titles and articles the tag gives and how alike two
// articles are). Each returns the exit code: 0 done, 1 a data error or a
// batch the tag cannot give, 2 a usage error. A batch is printed as it is
// made, in memory that does not grow with its size (--unique: a digest per
// text; --max-shared: the search's words); a batch the tag cannot give
// (a tag without titles or sentences among them) prints nothing.
//
// With --record every text that reached the output goes into the posting
// log as posted; with --unposted a batch takes only texts the log does not
// hold (each text once).
namespace BatchCommands {

inline const CliOption Tag{QStringLiteral("--tag")};
inline const CliOption Unique{QStringLiteral("--unique"), true};
inline const CliOption MaxShared{QStringLiteral("--max-shared")};
inline const CliOption FormatOption{QStringLiteral("--format")};
inline const CliOption Json{QStringLiteral("--json"), true};
inline const CliOption Record{QStringLiteral("--record"), true};
inline const CliOption Unposted{QStringLiteral("--unposted"), true};

// --tag's value: a number from 1 to 100, or a tag's exact name. Empty when
// `value` is a number in range (then `tag` is set) or may be a name (then
// `tag` is 0 and tagByName() finds it); otherwise the usage problem.
QString tagNumber(const QString& value, int* tag);
// The tag named `name`, from the title file (the caller holds the data
// directory for reading). Empty when exactly one tag has that name; the
// problem (no tag of that name, or the numbers of all that share it)
// otherwise, a usage error.
QString tagByName(const QString& name, int* tag);
// Both: the tag `value` stands for, or the usage problem.
QString tagFrom(const QString& value, int* tag);

int title(const ParsedOptions& options, CommandIo& io);
int article(const ParsedOptions& options, CommandIo& io);
int pairs(const ParsedOptions& options, CommandIo& io);
int stats(const ParsedOptions& options, CommandIo& io);

} // namespace BatchCommands
