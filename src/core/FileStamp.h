#pragma once

#include <QString>
#include <QtGlobal>

// What tells one state of a file apart from another without reading it: its
// identity (a save replaces the file, so a new inode), size and times.
struct FileStamp
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0;  // nanoseconds (status change: a rename, a new link)
    bool operator==(const FileStamp&) const = default;

    // The file at `path` now (not followed when it is a link).
    static FileStamp of(const QString& path);
};

// The files this process itself wrote last, as it left them, so that a
// watcher can tell our own saves from another program's.
namespace OwnWrites {

// Notes `path` as this process just left it (under the writer lock).
void note(const QString& path);
// Whether `path` is still what this process's last write left there.
bool isOurs(const QString& path, const FileStamp& now);

} // namespace OwnWrites
