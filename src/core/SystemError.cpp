/*
 * Maps errno values to reasons shown to the user, and any unlisted number falls back to the
 * system's own text and the number. openUserFile opens a file the user named through openChecked,
 * which checks the type and size on the opened descriptor, and only then gives the descriptor to
 * QFile.
 */
#include "core/SystemError.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    // Related error numbers share one text, as EACCES and EPERM do here.
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限");
    case ENOSPC:
        return QStringLiteral("磁盘已满，没有剩余空间");
    case EDQUOT:
        return QStringLiteral("磁盘配额已用完");
    case EFBIG:
        return QStringLiteral("文件太大，超出了允许的文件大小（或磁盘已满）");
    case ENOENT:
        return QStringLiteral("文件或目录不存在");
    case ENOTDIR:
        return QStringLiteral("路径中有一项不是目录");
    case EISDIR:
        return QStringLiteral("这是一个目录，不是文件");
    case EROFS:
        return QStringLiteral("文件系统是只读的");
    case ELOOP:
        return QStringLiteral("这是一个符号链接");
    case EIO:
        return QStringLiteral("读写磁盘时出错（输入/输出错误）");
    case ENAMETOOLONG:
        return QStringLiteral("路径太长");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件太多");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被占用");
    // Where EWOULDBLOCK equals EAGAIN, EAGAIN also gets this text.
    case EWOULDBLOCK:
        return QStringLiteral("文件被另一个程序锁定");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("这不是普通文件（设备或命名管道）");
    case EPIPE:
        return QStringLiteral("接收输出的管道已经关闭");
    case EBADF:
        return QStringLiteral("输出没有打开（文件描述符无效）");
    default:
        // The strerror text is converted from the local 8-bit encoding.
        return QStringLiteral("系统错误：%1（错误号 %2）")
            .arg(QString::fromLocal8Bit(std::strerror(errorNumber)))
            .arg(errorNumber);
    }
}

namespace {

// The file at `path` opened for reading, checked to be a regular file of at
// most `limit` bytes: its descriptor, or -1 and the reason.
int openChecked(const QString& path, qint64 limit, QString* reason)
{
    // Opened without waiting, so that a pipe without a writer cannot hold us up.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The reason is set and -1 returned; no descriptor is left open.
    if (fd < 0) {
        *reason = systemErrorText(errno);
        return -1;
    }
    struct stat st;
    // fstat checks the file that was actually opened. Links are followed here, so a link to a
    // regular file is accepted.
    if (::fstat(fd, &st) != 0)
        *reason = systemErrorText(errno);
    else if (S_ISDIR(st.st_mode))
        *reason = QStringLiteral("这是一个目录，不是文件");
    else if (!S_ISREG(st.st_mode))
        *reason = QStringLiteral("这不是普通文件（而是设备、命名管道或套接字），程序只读取普通文件");
    else if (st.st_size > limit)
        *reason = QStringLiteral("文件超过了 %1 MB 的上限").arg(limit / (1024 * 1024));
    // Every refusal after the open closes the descriptor here.
    if (!reason->isEmpty()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QString openUserFile(const QString& path, qint64 limit, QFile* file)
{
    QString reason;
    const int fd = openChecked(path, limit, &reason);
    if (fd < 0)
        return reason;
    // With AutoCloseHandle, QFile closes the descriptor when it is closed; if its open fails, the
    // descriptor is closed here and QFile's error string is returned.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file->errorString();
    }
    return {};
}
