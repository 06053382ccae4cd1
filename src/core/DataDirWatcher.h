#pragma once

#include "core/FileStamp.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <map>

// Tells the desktop program when the store files of its data directory
// change under it: the command-line tool's import, a save by another copy of
// the program, a file copied over one by hand. It watches the directory
// (a save replaces a file by a rename, which only the directory sees) and
// the files themselves (a write in place).
//
// A burst of changes is told once, when the directory has been quiet for a
// moment (an import's seven renames are one change), and not while a
// journal shows a change of several files under way (one that stays for
// about three seconds is a stopped writer's, which the read finishes
// first, as every user of the directory does). The files are then
// compared with what was last seen, under the readers' lock, and those that
// changed are reported while the lock is still held, so that whoever
// reloads them reads one state, as at start-up. A file that is not there is
// not reported: its records stay as they were read, and a save creates it.
//
// Our own saves are not reported (see OwnWrites): the window that saved
// already shows what it wrote. Whether a save would overwrite somebody
// else's change is not decided here but at the save itself (see
// EditedRecord).
class DataDirWatcher : public QObject
{
    Q_OBJECT

public:
    // How long the directory must be quiet before a change is told.
    static constexpr std::chrono::milliseconds QuietTime{300};

    // Starts watching `dir`; the files as they are now are the ones seen.
    explicit DataDirWatcher(const QString& dir, QObject* parent = nullptr);

    // The tick: compares the store files with what was last seen and
    // reports the ones that changed (see above). Run by the quiet timer
    // after a change; the tests run it by hand.
    void check();
    // Whether a check is due (a change was seen and not told yet).
    bool isPending() const { return m_quiet.isActive(); }

signals:
    // The store files (names, as DataFiles lists them) that changed since
    // they were last seen. Emitted under the readers' lock.
    void filesChanged(const QStringList& names);

private:
    using Stamps = std::map<QString, FileStamp>;

    Stamps stamps() const;
    void somethingChanged();
    void watch();
    // Checks again after `delay` unless something happens before.
    void retryIn(std::chrono::milliseconds delay);

    QString m_dir;
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    Stamps m_seen;
    // Checks in a row that found a journal.
    int m_journalSeen = 0;
};
