/*
 * Reads a file's stamp with lstat, and keeps behind one mutex a process-wide map from each path's
 * cleaned absolute spelling to the stamp taken just after this process wrote it. isOurs compares a
 * stamp taken later with that entry.
 */
#include "core/FileStamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <mutex>
#include <sys/stat.h>

FileStamp FileStamp::of(const QString& path)
{
    struct stat st;
    // Any failure of lstat, a missing file among them, gives the default stamp with exists false.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    const auto nanoseconds = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {.exists = true,
            .device = quint64(st.st_dev),
            .inode = quint64(st.st_ino),
            .size = qint64(st.st_size),
            .modified = nanoseconds(st.st_mtim),
            .changed = nanoseconds(st.st_ctim)};
}

namespace OwnWrites {
namespace {

std::mutex& guard()
{
    static std::mutex m;
    return m;
}

std::map<QString, FileStamp>& written()
{
    static std::map<QString, FileStamp> w;
    return w;
}

// One spelling per file, whichever way the caller joined its path.
QString key(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

void note(const QString& path)
{
    const FileStamp stamp = FileStamp::of(path);
    const std::lock_guard lock(guard());
    written()[key(path)] = stamp;
}

bool isOurs(const QString& path, const FileStamp& now)
{
    const std::lock_guard lock(guard());
    const auto found = written().find(key(path));
    // A noted stamp of a file that did not exist never matches, so an absent file is never taken
    // as ours.
    return found != written().end() && found->second.exists && found->second == now;
}

} // namespace OwnWrites
