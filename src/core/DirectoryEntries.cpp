/*
 * Holds one directory open by a descriptor and runs every lookup, open, rename, link and removal
 * relative to it, without following links. Each call first checks that the directory opened and
 * that each name is plain. Failures come back as Chinese text, either the system's error text or a
 * fixed message, and callers never receive a raw errno. On a failed open, m_problem holds the
 * reason and m_handle keeps -1, so isOpen() and the destructor see it.
 */
#include "core/DirectoryEntries.h"

#include "core/SystemError.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString& name)
{
    return QFile::encodeName(name);
}

QString notPlain(const QString& name)
{
    return QStringLiteral("“%1”不是数据目录本身中的文件名").arg(name);
}

DirectoryEntries::Kind kindOfMode(mode_t mode)
{
    using Kind = DirectoryEntries::Kind;
    if (S_ISREG(mode))
        return Kind::File;
    if (S_ISLNK(mode))
        return Kind::Link;
    if (S_ISDIR(mode))
        return Kind::Directory;
    return Kind::Special;
}

} // namespace

DirectoryEntries::DirectoryEntries(const QString& dir) : m_path(dir)
{
    // O_DIRECTORY makes the open fail for a path that is not a directory, so m_problem is set and
    // nothing else is opened.
    const int fd = ::open(encoded(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        m_problem = systemErrorText(errno);
    m_handle = fd;
}

DirectoryEntries::~DirectoryEntries()
{
    if (m_handle >= 0)
        ::close(int(m_handle));
}

bool DirectoryEntries::isPlainName(const QString& name)
{
    // "." and ".." name the directory itself or its parent, never an entry of its own.
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (const QChar c : name) {
        // A backslash is refused as well as a slash, and a NUL is refused because it would cut the
        // encoded name short.
        if (c == u'/' || c == u'\\' || c == u'\0')
            return false;
    }
    return true;
}

DirectoryEntries::Kind DirectoryEntries::kindOf(const QString& name, qint64* size) const
{
    // The size is zeroed first, so every early return leaves 0; once the entry is found, any kind
    // gets its st_size.
    if (size)
        *size = 0;
    if (!isOpen() || !isPlainName(name))
        return Kind::Unreadable;
    struct stat st;
    // AT_SYMLINK_NOFOLLOW makes a link report Kind::Link instead of what it leads to.
    if (::fstatat(int(m_handle), encoded(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Kind::Missing : Kind::Unreadable;
    if (size)
        *size = st.st_size;
    return kindOfMode(st.st_mode);
}

bool DirectoryEntries::sameFile(const QString& a, const QString& b) const
{
    if (!isOpen() || !isPlainName(a) || !isPlainName(b))
        return false;
    struct stat sa;
    struct stat sb;
    // Two entries match by device and inode; any failed lookup gives false, and a link is compared
    // as the link itself.
    return ::fstatat(int(m_handle), encoded(a).constData(), &sa, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstatat(int(m_handle), encoded(b).constData(), &sb, AT_SYMLINK_NOFOLLOW) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::unique_ptr<QFile> DirectoryEntries::openFile(const QString& name, QString* problem) const
{
    // `problem` is written on every path, so it must not be null.
    problem->clear();
    if (!isOpen()) {
        *problem = m_problem;
        return {};
    }
    if (!isPlainName(name)) {
        *problem = notPlain(name);
        return {};
    }
    // Not through a link, and without waiting on a pipe that has no writer.
    const int fd =
        ::openat(int(m_handle), encoded(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *problem =
            errno == ELOOP ? QStringLiteral("这是一个符号链接，程序不会经由它读取") : systemErrorText(errno);
        return {};
    }
    struct stat st;
    // The type is checked on the opened descriptor, not on the name again, so the file checked is
    // the file that is read.
    if (::fstat(fd, &st) != 0) {
        *problem = systemErrorText(errno);
        ::close(fd);
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        *problem = S_ISDIR(st.st_mode) ? QStringLiteral("这是一个目录，不是文件")
                                       : QStringLiteral("这不是普通文件（而是设备、命名管道或套接字）");
        ::close(fd);
        return {};
    }
    auto file = std::make_unique<QFile>();
    // AutoCloseHandle hands the descriptor to the QFile; only when open() fails is it closed here.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *problem = file->errorString();
        ::close(fd);
        return {};
    }
    return file;
}

bool DirectoryEntries::isBeingWritten(const QString& name) const
{
    if (!isOpen() || !isPlainName(name))
        return false;
    const int fd =
        ::openat(int(m_handle), encoded(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Its writer holds it locked (see ReplacementFile::begin).
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

QString DirectoryEntries::rename(const QString& from, const QString& to) const
{
    if (!isOpen())
        return m_problem;
    if (!isPlainName(from) || !isPlainName(to))
        return notPlain(isPlainName(from) ? to : from);
    if (::renameat(int(m_handle), encoded(from).constData(), int(m_handle), encoded(to).constData()) != 0)
        return systemErrorText(errno);
    return {};
}

QString DirectoryEntries::link(const QString& from, const QString& to, bool* noLinks) const
{
    if (noLinks)
        *noLinks = false;
    if (!isOpen())
        return m_problem;
    if (!isPlainName(from) || !isPlainName(to))
        return notPlain(isPlainName(from) ? to : from);
    // Without AT_SYMLINK_FOLLOW: a link named `from` gets a second name
    // itself, what it leads to is not touched.
    if (::linkat(int(m_handle), encoded(from).constData(), int(m_handle), encoded(to).constData(), 0) == 0)
        return {};
    const int error = errno;
    // These errors mean this file system or this pair of places cannot take another hard link;
    // EEXIST and the rest leave noLinks false.
    if (noLinks)
        *noLinks =
            error == EPERM || error == EXDEV || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
    return error == EEXIST ? QStringLiteral("名称 %1 已被占用").arg(to) : systemErrorText(error);
}

QString DirectoryEntries::remove(const QString& name) const
{
    if (!isOpen())
        return m_problem;
    if (!isPlainName(name))
        return notPlain(name);
    // ENOENT is not an error, so removing a name twice succeeds.
    if (::unlinkat(int(m_handle), encoded(name).constData(), 0) != 0 && errno != ENOENT)
        return systemErrorText(errno);
    return {};
}

QStringList DirectoryEntries::names() const
{
    QStringList result;
    if (!isOpen())
        return result;
    // A descriptor of its own: closedir() closes it.
    const int fd = ::openat(int(m_handle), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return result;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return result;
    }
    // A readdir error ends the loop just as the end of the directory does, so the list may be
    // partial.
    while (const dirent* entry = ::readdir(d)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QStringLiteral(".") && name != QStringLiteral(".."))
            result.append(name);
    }
    ::closedir(d);
    return result;
}

void DirectoryEntries::sync() const
{
    // An fsync failure is ignored; the caller gets no sign of it.
    if (isOpen())
        (void)::fsync(int(m_handle));
}
