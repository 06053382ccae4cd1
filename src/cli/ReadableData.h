#pragma once

#include "core/DataDirAccess.h"

#include <QString>

// Opens DataDir for a command that only reads it: the directory and all
// seven store files must be there (only `init` and `import` create them),
// a journal left by a stopped writer is finished first, and the files are
// read under the shared lock, as one state. Empty when they may be read,
// otherwise the message (naming what is missing and suggesting
// `morrowleaf-cli init`); nothing is created then.
QString openForReading(DataDirAccess& access);
