#include "core/DataDirAccess.h"

#include "core/DataFiles.h"
#include "core/FileSafety.h"
#include "core/FileSetCommit.h"

#include <QFileInfo>

DataDirAccess::DataDirAccess(const QString& dir) : m_dir(dir), m_lock(dir) {}

DataDirAccess::DataDirAccess(const QString& dir, std::chrono::milliseconds wait)
    : m_dir(dir), m_lock(dir), m_wait(wait)
{}

QString DataDirAccess::take(DataDirLock::Mode mode)
{
    return m_wait ? m_lock.take(mode, *m_wait) : m_lock.take(mode);
}

QString DataDirAccess::makeWhole()
{
    if (const QString problem = FileSetCommit::recover(m_dir); !problem.isEmpty())
        return problem;
    FileSetCommit::removeLeftovers(m_dir);
    return {};
}

QString DataDirAccess::forWriting()
{
    // Nothing, not even the lock file, is made in a directory we may not use.
    if (const QString problem = dataDirProblem(m_dir); !problem.isEmpty())
        return problem;
    // Inside this thread's own writer the directory was made whole when it
    // was taken, and the temporary files there now are that writer's.
    const bool nested = DataDirLock::heldByThisThread(m_dir) == DataDirLock::Mode::Exclusive;
    if (const QString problem = take(DataDirLock::Mode::Exclusive); !problem.isEmpty())
        return problem;
    if (const QString problem = nested ? QString() : makeWhole(); !problem.isEmpty()) {
        m_lock.release();
        return problem;
    }
    return {};
}

QString DataDirAccess::forReading()
{
    if (!QFileInfo(m_dir).isDir())
        return {};
    if (!DataFiles::missingIn(m_dir).isEmpty())
        return forWriting();
    // A journal seen under the shared lock belongs to a writer that stopped
    // (a live one holds the writer lock while it has one): it is finished
    // under the writer lock, then the shared lock is taken again.
    const bool nested = DataDirLock::heldByThisThread(m_dir).has_value();
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (FileSetCommit::hasJournal(m_dir)) {
            DataDirAccess writer(m_dir, m_wait.value_or(DataDirLock::timeout()));
            if (const QString problem = writer.forWriting(); !problem.isEmpty())
                return problem;
        }
        if (const QString problem = take(DataDirLock::Mode::Shared); !problem.isEmpty())
            return problem;
        if (!FileSetCommit::hasJournal(m_dir)) {
            // No writer can be at work beside a reader: temporary files
            // found now belong to one that is gone. (Where this user may
            // not write, they stay for one who may.)
            if (!nested)
                FileSetCommit::removeLeftovers(m_dir);
            return {};
        }
        m_lock.release();
    }
    return forWriting();
}
