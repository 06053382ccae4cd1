#include "core/DataDirLock.h"

#include "core/SystemError.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::chrono::milliseconds& lockTimeout()
{
    static std::chrono::milliseconds timeout{5000};
    return timeout;
}

} // namespace

DataDirLock::DataDirLock(const QString& dir) : m_path(QDir(dir).filePath(fileName())) {}

DataDirLock::~DataDirLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor releases the lock
}

void DataDirLock::setTimeout(std::chrono::milliseconds timeout)
{
    lockTimeout() = timeout;
}

std::chrono::milliseconds DataDirLock::timeout()
{
    return lockTimeout();
}

QString DataDirLock::take()
{
    const auto cannot = [this](const QString& reason) {
        return QStringLiteral("无法取得数据目录的写入锁 %1：%2")
            .arg(QDir::toNativeSeparators(m_path), reason);
    };
    if (m_fd < 0) {
        m_fd = ::open(QFile::encodeName(m_path).constData(),
                      O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return cannot(systemErrorText(errno));
        struct stat st;
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(m_fd);
            m_fd = -1;
            return cannot(QStringLiteral("锁文件不是普通文件"));
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + lockTimeout();
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return {};
        if (errno != EWOULDBLOCK && errno != EINTR)
            return cannot(systemErrorText(errno));
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto seconds = std::chrono::duration<double>(lockTimeout()).count();
    return QStringLiteral("另一个程序正在保存这个数据目录里的文件，等了 %1 秒仍未轮到，什么也没有改动；"
                          "请稍后再试（锁文件 %2）")
        .arg(seconds, 0, 'g', 3)
        .arg(QDir::toNativeSeparators(m_path));
}
