#pragma once

#include "core/DataDirLock.h"

#include <QString>
#include <chrono>
#include <optional>

// One use of a data directory under its lock, the directory made whole
// first: a journal that a stopped writer left is finished (see
// FileSetCommit) before anything is read, and the temporary files of
// writers that are gone are removed (by writers and readers alike: while
// either holds the lock, no writer is at work). Every writer goes
// through it, and every reader that must see the seven files as one state
// (an export, the desktop program's start-up); the lock is let go when the
// object goes.
class DataDirAccess
{
public:
    explicit DataDirAccess(const QString& dir);
    // Waits for the lock at most `wait` instead of DataDirLock's timeout.
    DataDirAccess(const QString& dir, std::chrono::milliseconds wait);

    // The writer lock. Empty when it is held and the directory is whole,
    // otherwise why not (nothing is held then): a directory that may not be
    // used (see dataDirProblem) is not touched.
    QString forWriting();
    // The readers' shared lock: while it is held no writer replaces a file.
    // A directory that lacks a store file is held under the writer lock
    // instead, since its reader (the desktop program) is about to create it.
    // A directory that does not exist yet has nothing to read: nothing is
    // held and the result is empty (its first user creates it).
    // Empty when held, otherwise why not (nothing is held then).
    QString forReading();
    void release() { m_lock.release(); }

private:
    // Finishes a journal and removes leftovers; the writer lock is held.
    QString makeWhole();

    QString take(DataDirLock::Mode mode);

    QString m_dir;
    DataDirLock m_lock;
    std::optional<std::chrono::milliseconds> m_wait;
};
