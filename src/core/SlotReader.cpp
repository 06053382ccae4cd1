/*
 * Opens a store file read-only, once resolveStoreFile accepts its path, and keeps its size as of
 * opening. Slot reads then use pread at each room's 0-based offset. Every failure goes through
 * fail into m_result; merge keeps the first reason, and result() reports it. getAll works on a
 * copy, so the caller's list changes only when every slot was read.
 */
#include "core/SlotReader.h"

#include "core/FileSafety.h"
#include "core/StoreMessages.h"
#include "core/SystemError.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SlotReader::SlotReader(const QString& path) : m_path(path)
{
    if (path.isEmpty()) {
        fail(QStringLiteral("数据目录尚未确定"));
        return;
    }
    const StoreTarget target = resolveStoreFile(path);
    if (!target.problem.isEmpty()) {
        fail(target.problem);
        return;
    }
    if (!target.exists) {
        fail(QStringLiteral("文件不存在"));
        return;
    }
    // O_NOFOLLOW makes a link as the last path component fail, and O_NONBLOCK keeps a FIFO from
    // blocking the open. The fstat check below then refuses anything that is not a regular file.
    m_fd = ::open(QFile::encodeName(target.path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        fail(systemErrorText(errno));
        return;
    }
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fail(QStringLiteral("这不是普通文件，程序不会读取它"));
        ::close(m_fd);
        // The descriptor is reset, so isOpen() reports false and the destructor does not close it
        // a second time.
        m_fd = -1;
        return;
    }
    m_size = st.st_size;
}

SlotReader::~SlotReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void SlotReader::fail(const QString& reason)
{
    m_result.merge(StoreMessages::readFailure(m_path, reason));
}

std::optional<QByteArray> SlotReader::bytesAt(qint64 offset, qint64 length)
{
    QByteArray bytes;
    // An offset at or past the size gives empty bytes rather than a failure; the caller decodes
    // whatever was returned.
    if (offset >= m_size)
        return bytes;
    // Example: with a size of 100, offset 90 and length 20, a buffer of 10 bytes is requested.
    bytes.resize(std::min(length, m_size - offset));
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(m_fd, bytes.data() + got, bytes.size() - got, offset + got);
        // An interrupted pread is retried at the same position.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fail(systemErrorText(errno));
            return std::nullopt;
        }
        if (n == 0)
            break; // the file got shorter since it was opened
        got += n;
    }
    // If the file shrank after opening, the shorter buffer is returned without an error.
    bytes.truncate(got);
    return bytes;
}

std::optional<QString> SlotReader::get(const SlotPlace& place)
{
    if (m_fd < 0)
        return std::nullopt;
    // pos is 1-based, so it is shifted to a 0-based byte offset.
    const auto bytes = bytesAt(place.pos - 1, place.room);
    if (!bytes)
        return std::nullopt;
    return Slot::decodeRoom(*bytes, place.width);
}

bool SlotReader::getInto(QString& into, const SlotPlace& place)
{
    const auto slot = get(place);
    if (slot)
        into = *slot;
    return slot.has_value();
}

StoreResult SlotReader::getAll(QStringList& into, int first, int last,
                               const std::function<SlotPlace(int)>& place)
{
    // When get fails because the file never opened, m_result already holds the constructor's
    // reason, so the returned result is never empty. fresh[k] needs index k to exist in `into`.
    QStringList fresh = into;
    for (int k = first; k <= last; ++k) {
        if (!getInto(fresh[k], place(k)))
            return m_result;
    }
    into = fresh;
    return {};
}

std::optional<QByteArray> SlotReader::readAll()
{
    if (m_fd < 0)
        return std::nullopt;
    // The size is the one taken at open, so growth after opening is not read.
    return bytesAt(0, m_size);
}
