/*
 * Finds a directory only the current user can write and sets up a lock file there. The constructor
 * takes XDG_RUNTIME_DIR when it is absolute and private; otherwise it creates a 0700 directory
 * under the cache. If neither works, the directory stays empty and m_problem holds the reason.
 * acquire() tries the lock once without waiting, and fails whenever no lock file was set up.
 */
#include "core/ui/InstanceLock.h"

#include "core/SystemError.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A directory we own that nobody else may write to.
bool isPrivate(const QString& dir)
{
    struct stat st;
    // lstat does not follow links, so a symbolic link fails the directory test; any group or other
    // write bit fails it too.
    return ::lstat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// $XDG_CACHE_HOME/morrowleaf (by default ~/.cache/morrowleaf), created 0700.
QString ownDirectory(QString* problem)
{
    QString cache = QFile::decodeName(qgetenv("XDG_CACHE_HOME"));
    // A relative XDG_CACHE_HOME is ignored just like an empty one.
    if (cache.isEmpty() || QDir::isRelativePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    const QString dir = QDir::cleanPath(cache + QStringLiteral("/morrowleaf"));
    QDir().mkpath(cache);
    // EEXIST lets an existing directory through to isPrivate, which then decides whether it may be
    // used.
    if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST) {
        *problem = QStringLiteral("无法创建目录 %1：%2").arg(dir, systemErrorText(errno));
        return {};
    }
    if (!isPrivate(dir)) {
        *problem = QStringLiteral("目录 %1 不属于当前用户或允许其他用户写入，不能在其中放置运行锁；"
                                  "请运行 chmod 700 %1 后再试")
                       .arg(dir);
        return {};
    }
    return dir;
}

} // namespace

InstanceLock::InstanceLock()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && !QDir::isRelativePath(runtime) && isPrivate(runtime))
        m_directory = runtime;
    else
        m_directory = ownDirectory(&m_problem);
    if (m_directory.isEmpty())
        return;
    m_lock = std::make_unique<QLockFile>(QDir(m_directory).filePath(QStringLiteral("morrowleaf.lock")));
    // Never stale by age: only a lock whose process is gone is taken over.
    m_lock->setStaleLockTime(0);
}

bool InstanceLock::acquire()
{
    return m_lock && m_lock->tryLock(0);
}
