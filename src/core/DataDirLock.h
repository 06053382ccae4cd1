#pragma once

#include <QString>
#include <chrono>

// Serialises the writers of one data directory across processes: an
// exclusive advisory lock (flock) on the file ".morrowleaf.lock" in it, held
// from reading a store file's current bytes to the rename that replaces it.
// Without it two programs saving different records of one file would each
// write back the other's old bytes. Readers take no lock: a rename shows
// them the old file or the new one, never a mixture.
class DataDirLock
{
public:
    static QString fileName() { return QStringLiteral(".morrowleaf.lock"); }

    explicit DataDirLock(const QString& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Waits for the lock up to the timeout, polling. Empty when it is held,
    // otherwise why not (in Chinese).
    QString take();

    // How long a writer waits for another one (a few seconds); tests shorten it.
    static void setTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds timeout();

private:
    QString m_path;
    int m_fd = -1;
};
