#include "core/SystemError.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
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
    case EWOULDBLOCK:
        return QStringLiteral("文件被另一个程序锁定");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("这不是普通文件（设备或命名管道）");
    default:
        return QStringLiteral("系统错误：%1（错误号 %2）")
            .arg(QString::fromLocal8Bit(std::strerror(errorNumber)))
            .arg(errorNumber);
    }
}

QString readWholeFile(const QString& path, QByteArray* bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return systemErrorText(errno);
    bytes->clear();
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return systemErrorText(error);
        }
        if (n == 0)
            break;
        bytes->append(chunk, n);
    }
    ::close(fd);
    return {};
}
