#include "core/ReplacementFile.h"

#include "core/SystemError.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every byte or the reason why not; write() may take fewer bytes than asked
// (a nearly full disk, a file size limit) and only the next call says why.
QString writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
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
    discard();
    const QFileInfo info(m_path);
    QByteArray name = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                        QLatin1Char('.') + m_marker + QStringLiteral("XXXXXX"));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC); // mode 0600, never an existing file
    if (fd < 0)
        return QStringLiteral("无法创建临时文件：%1").arg(systemErrorText(errno));
    m_temp = name;

    QString reason = writeAll(fd, bytes);
    if (reason.isEmpty() && ::fchmod(fd, mode) != 0)
        reason = systemErrorText(errno);
    if (reason.isEmpty() && ::fsync(fd) != 0)
        reason = systemErrorText(errno);
    if (::close(fd) != 0 && reason.isEmpty())
        reason = systemErrorText(errno);
    if (!reason.isEmpty())
        discard();
    return reason;
}

QString ReplacementFile::publish()
{
    if (m_temp.isEmpty())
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

void ReplacementFile::discard()
{
    if (m_temp.isEmpty())
        return;
    ::unlink(m_temp.constData());
    m_temp.clear();
}
