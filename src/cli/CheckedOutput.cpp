/*
 * Writes straight to a descriptor, looping until each buffer is fully written and keeping the
 * first errno; finish() then checks the close and turns any kept error into text.
 * reserveStandardDescriptors() points closed descriptors 0 to 2 at /dev/null.
 */
#include "cli/CheckedOutput.h"

#include "core/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

CheckedOutput::CheckedOutput(int fd) : m_fd(fd)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 CheckedOutput::writeData(const char* data, qint64 size)
{
    // Once a write has failed, every later write fails at once, so the error kept is always the
    // first one.
    if (m_error != 0)
        return -1;
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is kept as EIO.
            m_error = n < 0 ? errno : EIO;
            return -1;
        }
        done += n;
        m_written += n;
    }
    return done;
}

QString CheckedOutput::finish()
{
    if (m_error == 0 && m_written > 0 && ::close(m_fd) != 0 && errno != EINTR)
        m_error = errno;
    return m_error == 0 ? QString() : systemErrorText(m_error);
}

void reserveStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}
