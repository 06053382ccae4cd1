#include "core/ReplacementFile.h"

#include "core/SystemError.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes gathered before they are written out in one call.
constexpr qsizetype BlockSize = 256 * 1024;

// Every byte or the reason why not; write() may take fewer bytes than asked
// (a nearly full disk, a file size limit) and only the next call says why.
QString writeAll(int fd, QByteArrayView bytes)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return systemErrorText(errno);
        }
        if (n == 0)
            return QStringLiteral("只写入了 %1 字节中的 %2 字节").arg(bytes.size()).arg(bytes.size() - left);
        data += n;
        left -= n;
    }
    return {};
}

} // namespace

ReplacementFile::ReplacementFile(const QString& path, const QString& tempMarker)
    : m_path(path), m_marker(tempMarker)
{}

ReplacementFile::~ReplacementFile()
{
    discard();
}

QString ReplacementFile::prepare(const QByteArray& bytes, mode_t mode)
{
    QString reason = begin();
    if (reason.isEmpty())
        reason = append(bytes);
    if (reason.isEmpty())
        reason = finish(mode);
    return reason;
}

QString ReplacementFile::begin()
{
    discard();
    m_failure.clear();
    m_size = 0;
    m_hash.reset();
    m_pending.clear();
    const QFileInfo info(m_path);
    const QByteArray pattern =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
                          m_marker + QStringLiteral("XXXXXX"));
    for (int attempt = 0; attempt < 3; ++attempt) {
        QByteArray name = pattern;
        const int fd = ::mkostemp(name.data(), O_CLOEXEC); // mode 0600, never an existing file
        if (fd < 0)
            return m_failure = QStringLiteral("无法创建临时文件：%1").arg(systemErrorText(errno));
        // Held while it is written, so that a sweep of leftovers passes over
        // it (see DirectoryEntries::isBeingWritten); a sweep that came between
        // the making and the holding took the name away, and a new one is
        // made. (A file system without locks holds nothing.)
        struct stat mine;
        struct stat named;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            (::fstat(fd, &mine) != 0 || ::stat(name.constData(), &named) != 0 ||
             mine.st_dev != named.st_dev || mine.st_ino != named.st_ino)) {
            ::close(fd);
            continue;
        }
        m_temp = name;
        m_fd = fd;
        return {};
    }
    return m_failure = QStringLiteral("无法创建临时文件：它刚建好就被移走了");
}

QString ReplacementFile::failed(const QString& reason)
{
    m_failure = reason;
    discard();
    return reason;
}

QString ReplacementFile::flushPending()
{
    if (m_pending.isEmpty())
        return {};
    const QString reason = writeAll(m_fd, m_pending);
    m_pending.clear();
    return reason;
}

QString ReplacementFile::append(QByteArrayView bytes)
{
    if (!m_failure.isEmpty())
        return m_failure;
    if (m_fd < 0)
        return failed(QStringLiteral("临时文件没有打开"));
    m_hash.addData(bytes);
    m_size += bytes.size();
    if (m_pending.size() + bytes.size() <= BlockSize) {
        m_pending.append(bytes);
        return {};
    }
    if (const QString reason = flushPending(); !reason.isEmpty())
        return failed(reason);
    if (bytes.size() >= BlockSize) {
        if (const QString reason = writeAll(m_fd, bytes); !reason.isEmpty())
            return failed(reason);
        return {};
    }
    m_pending.reserve(BlockSize);
    m_pending.append(bytes);
    return {};
}

QString ReplacementFile::finish(mode_t mode)
{
    if (!m_failure.isEmpty())
        return m_failure;
    if (m_fd < 0)
        return failed(QStringLiteral("临时文件没有打开"));
    QString reason = flushPending();
    if (reason.isEmpty() && ::fchmod(m_fd, mode) != 0)
        reason = systemErrorText(errno);
    if (reason.isEmpty() && ::fsync(m_fd) != 0)
        reason = systemErrorText(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && reason.isEmpty())
        reason = systemErrorText(errno);
    if (!reason.isEmpty())
        return failed(reason);
    return {};
}

QString ReplacementFile::publish()
{
    if (m_temp.isEmpty() || m_fd >= 0)
        return QStringLiteral("没有准备好的临时文件");
    if (::rename(m_temp.constData(), QFile::encodeName(m_path).constData()) != 0) {
        const QString reason = systemErrorText(errno);
        discard();
        return reason;
    }
    m_temp.clear();
    // The rename itself reaches the disk with the directory; a failure here
    // no longer puts the new bytes at risk of being half there.
    const int dir = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

void ReplacementFile::closeFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_pending.clear();
}

void ReplacementFile::discard()
{
    closeFile();
    if (m_temp.isEmpty())
        return;
    ::unlink(m_temp.constData());
    m_temp.clear();
}
