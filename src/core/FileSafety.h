#pragma once

#include "core/StoreResult.h"

#include <QString>

// Where store files may be read and written. The data directory must belong
// to the user and be writable by nobody else, or another user could plant a
// link or a pipe in it; a store file must be a regular file in it (or a
// link to one inside it), so that no save writes through to a file
// elsewhere and no read waits for ever on a pipe.

// Creates DataDir (owner-only) when it is not a directory; missing parents
// are created too. Fails, naming the directory, when it cannot be made or
// may not be used.
StoreResult ensureDataDir();

// Why `dir` may not hold store files (missing, not a directory, owned by
// another user, writable by group or others), with how to fix it; empty when
// it may.
QString dataDirProblem(const QString& dir);

// Full path of a store file in DataDir.
QString storePath(const QString& fileName);

// What the store file `path` (a name in the data directory) stands for.
struct StoreTarget
{
    QString
        path; // the file to read and replace: `path` itself, or where a link inside the data directory leads
    bool exists = false;
    QString problem; // why it may not be read or written at all; empty when it may
};
// Checks the data directory and the file without opening it: a missing file
// is fine (exists stays false); anything but a regular file, a link leading
// out of the data directory, a dangling link and a file that is also another
// store file of the directory (linked to it) are refused.
StoreTarget resolveStoreFile(const QString& path);
