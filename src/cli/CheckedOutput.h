#pragma once

#include <QIODevice>
#include <QString>

// Standard output (or any descriptor) as the tool writes to it: every write
// is checked and the first failure is kept with the system's reason, so that
// output lost to a full disk or a closed descriptor is never taken for
// success. A pipe closed by its reader may end the process with SIGPIPE
// first, as it ends any other tool.
class CheckedOutput : public QIODevice
{
public:
    explicit CheckedOutput(int fd);

    bool failed() const { return m_error != 0; }
    // The descriptor is closed and the close checked too (some file systems
    // only report a failed write then); a descriptor nothing was written to
    // is left alone. Empty when every byte got out, otherwise why not.
    QString finish();

protected:
    qint64 writeData(const char* data, qint64 size) override;
    qint64 readData(char*, qint64) override { return -1; }

private:
    int m_fd;
    int m_error = 0;
    qint64 m_written = 0;
};

// Standard input, output or error that the tool was started without (closed
// by the shell, "2>&-") is taken by /dev/null opened read-only, so that no
// file opened later gets its number: results written to a closed standard
// output then fail (EBADF) and are reported, instead of landing in the first
// file the tool opens, a data file or the lock file. Call it first thing.
void reserveStandardDescriptors();
