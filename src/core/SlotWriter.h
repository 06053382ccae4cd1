#pragma once

#include "core/ReplacementFile.h"
#include "core/SlotImage.h"
#include "core/StoreResult.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <sys/types.h>
#include <utility>
#include <vector>

// Collects slot writes to one store file and commits them all or nothing.
// Under the data directory's writer lock it reads the file's current bytes,
// lays the rooms over them and replaces the file through a checked, synced
// temporary file; the previous file stays whole whatever fails. Bytes
// outside the rooms never change. A missing file is created (mode 0600)
// from the store's default content, when the writer has it, with the rooms
// laid over that: a save after the file was deleted loses no other record.
// A file larger than the store's layout is not rewritten: what lies past
// the layout is not ours, and the file is never loaded whole.
class SlotWriter
{
public:
    explicit SlotWriter(const QString& path, DefaultContent defaults = {});

    void put(const SlotPlace& place, const QString& text);
    // The commit goes ahead only while the slot still holds `text` (compared
    // trimmed, as a load gives it back), or already what is put into it: a
    // record that another program changed since its editor read it is not
    // overwritten, and the commit is refused as a conflict naming `record`.
    // A file that is not there has nothing to keep.
    void expect(const SlotPlace& place, const QString& text, const QString& record);
    // Commit only when the file does not exist yet (the store's ensure step);
    // an existing file, whatever it holds, is left as it is.
    void createOnly() { m_createOnly = true; }
    StoreResult commit();

    // Commits several files of one data directory as one change (see
    // FileSetCommit): every file is replaced, or, whatever stops it, none.
    // `alongside` are further files of the directory itself, written and
    // finished by the caller under the writer lock (their temporary names
    // marked FileSetCommit::processMarker("new")), that join the same change.
    static StoreResult commitAll(const std::vector<SlotWriter*>& writers,
                                 std::vector<std::unique_ptr<ReplacementFile>> alongside = {});

    // Seam for tests that follow which files are written, and in which order:
    // called after every successful commit with the path and whether the file is new.
    using CommitObserver = std::function<void(const QString& path, bool created)>;
    static void setCommitObserver(CommitObserver observer);

private:
    // Reads the current bytes and lays the rooms over them; the failure
    // naming the file, or nothing.
    StoreResult prepare();
    // The conflict when the file's current bytes no longer hold what the
    // save expects, or nothing.
    StoreResult checkExpected(const SlotImage& current) const;

    QString m_path;
    DefaultContent m_defaults;
    std::map<qint64, QByteArray> m_patches; // byte offset -> room bytes
    struct Expected
    {
        SlotPlace place;
        QString text;
        QString record;
    };
    std::vector<Expected> m_expected;
    bool m_createOnly = false;
    // Set by prepare(): the file to write (none when a created-only file is
    // there already), its new bytes and permission bits.
    bool m_needed = false;
    QString m_target;
    QByteArray m_bytes;
    mode_t m_mode = 0600;
    bool m_created = false;
};
