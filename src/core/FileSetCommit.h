#pragma once

#include "core/StoreResult.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <sys/types.h>
#include <vector>

class ReplacementFile;

// Replaces several files of one data directory as one change: whatever stops
// it (a kill, a crash, a rename that fails), whoever uses the directory next
// finds every file old or every file new, never a mixture.
//
//   1. Each new file is written beside its file as ".<name>.new-<pid>-XXXXXX",
//      every write checked, and synced.
//   2. Each file being replaced gets a second name ".<name>.old-<pid>-XXXXXX"
//      (a hard link; a synced copy where the file system has none), so that
//      its bytes outlive the rename.
//   3. The journal ".morrowleaf.journal" names them all, with each new
//      file's size and SHA-256; it is written and synced under a temporary
//      name and renamed into place, so it is there whole or not at all.
//   4. The new files are renamed over the files.
//   5. The journal is removed, then the second names of the old files.
// The directory is synced after steps 2, 3, 4 and 5. A single file needs no
// journal: its one rename is the change.
//
// A journal that is still there belongs to a writer that stopped during
// steps 4 or 5 (writers hold the directory's writer lock throughout).
// recover() finishes it: forward when every new file is in place or whole
// under its temporary name, otherwise back, the old files taking their names
// again. Every step of both can be repeated, so a recovery that is itself
// stopped is finished by the next one.
//
// What a journal names is read back from disk and trusted no further than
// this: plain names of the directory itself, each one of the store files
// (or the file a store file's link inside the directory leads to) or the
// staged postings, with temporary and second names that belong to it; every
// name is acted on through the directory (DirectoryEntries), and a name that
// is a link, a directory or a special file is not touched. A journal that
// breaks any of that, or whose roll-back would have to delete a file it has
// no old copy of, is refused whole: it stays, nothing is changed, and the
// reason is told.
class FileSetCommit
{
public:
    // `dir` is the data directory: the journal lies in it, and every file
    // replaced lies in it (a single file may lie below it, reached through a
    // link: it needs no journal). The caller holds its writer lock.
    explicit FileSetCommit(const QString& dir);
    ~FileSetCommit();
    FileSetCommit(const FileSetCommit&) = delete;
    FileSetCommit& operator=(const FileSetCommit&) = delete;

    // Step 1 for `target` (existing or not): the new bytes with permission
    // bits `mode`. Empty when written and synced; otherwise why not, and
    // nothing of it is left behind.
    QString add(const QString& target, const QByteArray& bytes, mode_t mode);
    // Step 1 done by the caller: a file written piece by piece beside its
    // target (its marker processMarker("new")) and finished. Empty when it
    // joins the change; otherwise why not, and it is removed.
    QString add(std::unique_ptr<ReplacementFile> written);
    // Steps 2 to 5. A failure names its file ("无法保存文件 …") and says
    // what became of the files: as they were, or, when even undoing failed,
    // left to the next user of the directory with the journal.
    StoreResult commit();

    static QString journalName() { return QStringLiteral(".morrowleaf.journal"); }
    // The marker of a temporary name of this process: "new-<pid>-" or "old-<pid>-".
    static QString processMarker(const char* kind);
    static bool hasJournal(const QString& dir);
    // Finishes a journal left in `dir`; the caller holds the writer lock.
    // Empty when there was none or it is finished; otherwise why not (the
    // journal then stays, and nothing should read the files as one state).
    static QString recover(const QString& dir);
    // Removes the temporary files and second names that writers left in
    // `dir` when they were stopped. The caller holds the directory's lock
    // and has finished the journal: a writer renames or removes these files
    // before it lets go of the lock, so any such file present now belongs to
    // a writer that is gone, unless it is still being written (an import
    // writes its postings while it reads its document, before it takes the
    // lock; a file being written is held by its writer). The process number
    // in the name tells which writer it was; it is not needed to decide.
    static void removeLeftovers(const QString& dir);

    // Seam for tests: called before each step below (index: the file's place
    // in the commit); a non-zero error number makes that step fail as the
    // system would have failed it. A test that stops the process here
    // leaves the directory as a kill at that moment would.
    enum class Step
    {
        Backup,    // step 2 for one file
        Journal,   // step 3
        Rename,    // step 4 for one file, or a recovery renaming it forward
        Unjournal, // step 5
        Restore,   // a recovery giving an old file its name back
    };
    using FaultHook = std::function<int(Step step, int index)>;
    static void setFaultHook(FaultHook hook);

    struct Entry;

private:
    void discard();

    QString m_dir; // canonical
    std::vector<std::unique_ptr<Entry>> m_entries;
};
