#pragma once

#include <QLockFile>
#include <memory>

// Tells whether another copy of the program runs for this user: the first
// copy holds a lock file in the user's runtime directory for as long as it
// runs. A lock left behind by a copy that crashed is taken over.
class InstanceLock
{
public:
    InstanceLock();
    // True when this copy is the only one (and now holds the lock).
    bool acquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};
