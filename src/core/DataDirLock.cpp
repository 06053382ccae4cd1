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

DataDirLock::WaitNotice& waitNotice()
{
    static DataDirLock::WaitNotice notice;
    return notice;
}

// Whether a writer holds the lock file at `path` (exclusively), rather than
// readers: a shared lock of our own is granted only beside readers.
bool writerHolds(const QByteArray& path)
{
    const int probe = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0)
        return true;
    const bool readers = ::flock(probe, LOCK_SH | LOCK_NB) == 0;
    ::close(probe); // and with it the probe's lock
    return !readers;
}

// Polls flock until it is granted or `wait` passes: 0, EWOULDBLOCK on
// timeout, or the error flock gave. A wait of more than a second is told
// (see DataDirLock::setWaitNotice).
int lockWithin(int fd, int operation, std::chrono::milliseconds wait, const QByteArray& path)
{
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + wait;
    bool told = false;
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return 0;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return EWOULDBLOCK;
        if (!told && now - start >= std::chrono::seconds(1) && waitNotice()) {
            told = true;
            waitNotice()(writerHolds(path)
                             ? QStringLiteral("另一个程序正在保存这个数据目录里的文件，等它保存完……")
                             : QStringLiteral("另一个程序正在读取这个数据目录里的文件，等它读完……"));
        }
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
    const QByteArray encodedPath = QFile::encodeName(m_path);
    // Names what the other program does: a reader waits only for a writer,
    // a writer for either.
    const auto busy = [this, exclusive, wait, &encodedPath] {
        const auto seconds = std::chrono::duration<double>(wait).count();
        const bool saving = !exclusive || writerHolds(encodedPath);
        return QStringLiteral("另一个程序正在%1这个数据目录里的文件，等了 %2 秒仍未%3，%4；"
                              "请稍后再试（锁文件 %5）")
            .arg(saving ? QStringLiteral("保存") : QStringLiteral("读取（如导出）"))
            .arg(seconds, 0, 'g', 3)
            .arg(saving ? QStringLiteral("保存完") : QStringLiteral("读完"),
                 exclusive ? QStringLiteral("什么也没有改动") : QStringLiteral("没有读取任何文件"),
                 QDir::toNativeSeparators(m_path));
    };
    if (m_held)
        return {};

    int fd = ::open(encodedPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0 && !exclusive && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // A directory we may only read: a lock file that is there is shared
        // all the same; where there is none, no writer with our rights can
        // make one either, nor replace a file, so there is nothing to wait for.
        fd = ::open(encodedPath.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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
            if (const int error = lockWithin(hold.fd, LOCK_EX, wait, encodedPath); error != 0) {
                // A refused change may have dropped the shared lock: take it back.
                (void)lockWithin(hold.fd, LOCK_SH, lockTimeout(), encodedPath);
                return error == EWOULDBLOCK ? busy() : cannot(systemErrorText(error));
            }
            hold.exclusive = true;
        }
        ++hold.holders;
    } else {
        if (const int error = lockWithin(fd, exclusive ? LOCK_EX : LOCK_SH, wait, encodedPath); error != 0) {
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

std::optional<DataDirLock::Mode> DataDirLock::heldByThisThread(const QString& dir)
{
    struct stat st;
    if (::stat(QFile::encodeName(QDir(dir).filePath(fileName())).constData(), &st) != 0)
        return std::nullopt;
    const auto found = holds().find({st.st_dev, st.st_ino});
    if (found == holds().end())
        return std::nullopt;
    return found->second.exclusive ? Mode::Exclusive : Mode::Shared;
}

void DataDirLock::setWaitNotice(WaitNotice notice)
{
    waitNotice() = std::move(notice);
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
