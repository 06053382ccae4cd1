#include "core/DataDirLock.h"

#include "core/SystemError.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <map>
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

// The lock files this thread holds, by device and inode, so that one
// directory reached under two spellings is still one lock.
struct Hold
{
    int fd = -1;
    int holders = 0;
    bool exclusive = false;
};
using HoldKey = std::pair<dev_t, ino_t>;
std::map<HoldKey, Hold>& holds()
{
    thread_local std::map<HoldKey, Hold> held;
    return held;
}

// Polls flock until it is granted or `wait` passes: 0, EWOULDBLOCK on
// timeout, or the error flock gave.
int lockWithin(int fd, int operation, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return 0;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        if (std::chrono::steady_clock::now() >= deadline)
            return EWOULDBLOCK;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

DataDirLock::DataDirLock(const QString& dir) : m_path(QDir(dir).filePath(fileName())) {}

DataDirLock::~DataDirLock()
{
    release();
}

void DataDirLock::setTimeout(std::chrono::milliseconds timeout)
{
    lockTimeout() = timeout;
}

std::chrono::milliseconds DataDirLock::timeout()
{
    return lockTimeout();
}

QString DataDirLock::take(Mode mode, std::chrono::milliseconds wait)
{
    const bool exclusive = mode == Mode::Exclusive;
    const auto cannot = [this, exclusive](const QString& reason) {
        return QStringLiteral("无法取得数据目录的%1锁 %2：%3")
            .arg(exclusive ? QStringLiteral("写入") : QStringLiteral("读取"),
                 QDir::toNativeSeparators(m_path), reason);
    };
    const auto busy = [this, exclusive, wait] {
        const auto seconds = std::chrono::duration<double>(wait).count();
        return QStringLiteral("另一个程序正在保存这个数据目录里的文件，等了 %1 秒仍未轮到，%2；"
                              "请稍后再试（锁文件 %3）")
            .arg(seconds, 0, 'g', 3)
            .arg(exclusive ? QStringLiteral("什么也没有改动") : QStringLiteral("没有读取任何文件"),
                 QDir::toNativeSeparators(m_path));
    };
    if (m_held)
        return {};

    int fd = ::open(QFile::encodeName(m_path).constData(),
                    O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0 && !exclusive && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // A directory we may only read: a lock file that is there is shared
        // all the same; where there is none, no writer with our rights can
        // make one either, nor replace a file, so there is nothing to wait for.
        fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
            return {};
    }
    if (fd < 0)
        return cannot(systemErrorText(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return cannot(QStringLiteral("锁文件不是普通文件"));
    }
    const HoldKey key{st.st_dev, st.st_ino};
    auto found = holds().find(key);
    if (found != holds().end()) {
        // This thread holds the directory already.
        ::close(fd);
        Hold& hold = found->second;
        if (exclusive && !hold.exclusive) {
            if (const int error = lockWithin(hold.fd, LOCK_EX, wait); error != 0) {
                // A refused change may have dropped the shared lock: take it back.
                (void)lockWithin(hold.fd, LOCK_SH, lockTimeout());
                return error == EWOULDBLOCK ? busy() : cannot(systemErrorText(error));
            }
            hold.exclusive = true;
        }
        ++hold.holders;
    } else {
        if (const int error = lockWithin(fd, exclusive ? LOCK_EX : LOCK_SH, wait); error != 0) {
            ::close(fd);
            return error == EWOULDBLOCK ? busy() : cannot(systemErrorText(error));
        }
        holds()[key] = Hold{fd, 1, exclusive};
    }
    m_held = true;
    m_device = key.first;
    m_inode = key.second;
    return {};
}

void DataDirLock::release()
{
    if (!m_held)
        return;
    m_held = false;
    const auto found = holds().find({m_device, m_inode});
    if (found == holds().end())
        return;
    if (--found->second.holders == 0) {
        ::close(found->second.fd); // closing the last descriptor releases the lock
        holds().erase(found);
    }
}
