#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// Tells whether another copy of the program runs for this user: the first
// copy holds a lock file for as long as it runs. A lock left behind by a
// copy that crashed is taken over. The lock lives where only the user can
// write (the runtime directory when it is safe, else a directory of our own
// under the user's cache), so that no other user can plant it and keep the
// program from starting.
class InstanceLock
{
public:
    InstanceLock();
    // True when this copy is the only one (and now holds the lock). False
    // as well when no safe place for the lock exists: problem() says why.
    bool acquire();

    // The directory holding the lock; empty when none is safe.
    const QString& directory() const { return m_directory; }
    // Why no safe directory was found (in Chinese); empty when one was.
    const QString& problem() const { return m_problem; }

private:
    QString m_directory;
    QString m_problem;
    std::unique_ptr<QLockFile> m_lock;
};
