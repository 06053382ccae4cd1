#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

class QFile;

// The entries of one directory, reached by plain names through the directory
// itself and never through a path: a name is looked up in the directory that
// was opened, a link is never followed, and a name with a separator or a
// ".." step is refused before anything is tried. What a journal or a staged
// file names is read back from disk and may have been planted; this is how
// it is acted on without reaching outside the data directory.
//
// Every reason comes back in Chinese, the system's own kept. (On Linux the
// directory is held by a descriptor and each call is an openat, renameat,
// linkat or unlinkat relative to it, with O_NOFOLLOW.)
class DirectoryEntries
{
public:
    enum class Kind
    {
        Missing,
        File, // a regular file
        Link, // a symbolic link, wherever it leads
        Directory,
        Special,   // a pipe, a socket or a device
        Unreadable // it could not be looked at (the reason is kept)
    };

    // Opens `dir` (a path, followed as the user gave it).
    explicit DirectoryEntries(const QString& dir);
    ~DirectoryEntries();
    DirectoryEntries(const DirectoryEntries&) = delete;
    DirectoryEntries& operator=(const DirectoryEntries&) = delete;

    // Empty when the directory is open, otherwise why not.
    const QString& problem() const { return m_problem; }
    bool isOpen() const { return m_problem.isEmpty(); }
    const QString& path() const { return m_path; }

    // A name of an entry of the directory itself: not empty, not "." or
    // "..", no separator, no character a file name cannot hold.
    static bool isPlainName(const QString& name);

    // What `name` is, a link not followed; its size when it is a file.
    Kind kindOf(const QString& name, qint64* size = nullptr) const;
    // Whether the two names are one file (the same name, or hard links).
    bool sameFile(const QString& a, const QString& b) const;
    // The regular file `name` opened for reading, or nothing and why not: a
    // link, a directory, a pipe or a device is refused before it is read.
    std::unique_ptr<QFile> openFile(const QString& name, QString* problem) const;
    // Whether the file `name` is still being written by the program that
    // made it (a ReplacementFile holds its temporary file so until it is
    // finished): such a file is not a leftover of a writer that is gone.
    bool isBeingWritten(const QString& name) const;

    // Each returns an empty string when done, otherwise the reason.
    QString rename(const QString& from, const QString& to) const;
    // A second name `to` for the file `from` (a hard link). `noLinks` is set
    // when the file system has none, so that the caller can copy instead.
    QString link(const QString& from, const QString& to, bool* noLinks = nullptr) const;
    // Removes the entry itself (a link, never what it leads to); a name that
    // is not there counts as removed.
    QString remove(const QString& name) const;

    // The names in the directory, "." and ".." left out.
    QStringList names() const;
    // Syncs the directory, so that names added, renamed or removed stay so.
    void sync() const;

private:
    QString m_path;
    QString m_problem;
    qintptr m_handle = -1; // the open directory
};
