#include "core/DataDirWatcher.h"

#include "core/DataDirAccess.h"
#include "core/DataFiles.h"
#include "core/FileSetCommit.h"

#include <QDir>

namespace {

// How long a check waits for the readers' lock before it tries again later:
// the window must not stand still behind a long import.
constexpr std::chrono::milliseconds LockWait{200};
constexpr std::chrono::milliseconds LockRetry{1000};
// A journal that stays this many checks is a stopped writer's: the check
// reads anyway, and the reading finishes the journal first.
constexpr int JournalPatience = 10;

} // namespace

DataDirWatcher::DataDirWatcher(const QString& dir, QObject* parent)
    : QObject(parent), m_dir(dir), m_watcher(this), m_quiet(this)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietTime);
    connect(&m_quiet, &QTimer::timeout, this, &DataDirWatcher::check);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &DataDirWatcher::somethingChanged);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DataDirWatcher::somethingChanged);
    m_seen = stamps();
    watch();
}

DataDirWatcher::Stamps DataDirWatcher::stamps() const
{
    Stamps now;
    for (const QString& name : DataFiles::names())
        now[name] = FileStamp::of(QDir(m_dir).filePath(name));
    return now;
}

void DataDirWatcher::watch()
{
    // A file replaced by a rename is no longer watched (its old inode is
    // gone): every new file is added again.
    if (!m_watcher.directories().contains(m_dir))
        m_watcher.addPath(m_dir);
    const QStringList watched = m_watcher.files();
    for (const QString& name : DataFiles::names()) {
        const QString path = QDir(m_dir).filePath(name);
        if (!watched.contains(path) && QFileInfo::exists(path))
            m_watcher.addPath(path);
    }
}

void DataDirWatcher::somethingChanged()
{
    // Every change restarts the quiet time: a burst is told once.
    watch();
    m_quiet.start(QuietTime);
}

void DataDirWatcher::retryIn(std::chrono::milliseconds delay)
{
    m_quiet.start(delay);
}

void DataDirWatcher::check()
{
    m_quiet.stop();
    // Several files under way: wait for the writer to finish them.
    if (FileSetCommit::hasJournal(m_dir) && ++m_journalSeen < JournalPatience) {
        retryIn(QuietTime);
        return;
    }
    m_journalSeen = 0;
    DataDirAccess reading(m_dir, LockWait);
    if (!reading.forReading().isEmpty()) {
        retryIn(LockRetry);
        return;
    }
    const Stamps now = stamps();
    QStringList changed;
    for (const QString& name : DataFiles::names()) {
        const FileStamp& stamp = now.at(name);
        if (stamp.exists && !(stamp == m_seen[name]) && !OwnWrites::isOurs(QDir(m_dir).filePath(name), stamp))
            changed.append(name);
    }
    m_seen = now;
    watch();
    if (!changed.isEmpty())
        emit filesChanged(changed);
}
