#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

// Serialises the users of one data directory across processes: an advisory
// lock (flock) on the file ".morrowleaf.lock" in it. Writers hold it
// exclusively from reading a store file's current bytes to the rename that
// replaces it; without it two programs saving different records of one file
// would each write back the other's old bytes. Readers that must see the
// files as one state (an export, the desktop program's start-up) hold it
// shared, so that no writer replaces some of the files while they read.
//
// Within one thread the lock is taken once per directory and counted: a
// writer inside a reader's hold (a file created while the desktop program
// loads) turns the thread's shared lock into an exclusive one, which it then
// keeps until the thread lets go of the directory. flock does not make that
// change atomically: another writer may come in between.
class DataDirLock
{
public:
    enum class Mode
    {
        Shared,
        Exclusive
    };

    static QString fileName() { return QStringLiteral(".morrowleaf.lock"); }

    explicit DataDirLock(const QString& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Waits for the lock up to the timeout, polling; take() is the writers'
    // exclusive lock. Empty when it is held, otherwise why not (in Chinese).
    // A reader in a directory it may not write, without a lock file, needs
    // none and holds none: nobody with its rights can write there.
    QString take(Mode mode = Mode::Exclusive) { return take(mode, timeout()); }
    // The same, waiting at most `wait` (a window that must not stand still
    // for long tries again later).
    QString take(Mode mode, std::chrono::milliseconds wait);
    // Lets go (also done when it goes out of scope).
    void release();
    bool isHeld() const { return m_held; }

    // How long a user waits for another one (a few seconds); tests shorten it.
    static void setTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds timeout();

    // How this thread holds the directory `dir` already (through another
    // DataDirLock), or nothing when it does not.
    static std::optional<Mode> heldByThisThread(const QString& dir);

    // Called once when a wait has gone on for a second, with a line that
    // says what is waited for (another program reading the files, or
    // saving them); the command-line tool shows it, so that a command that
    // stands still says why.
    using WaitNotice = std::function<void(const QString& line)>;
    static void setWaitNotice(WaitNotice notice);

private:
    QString m_path;
    bool m_held = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
