#pragma once

#include "core/ReplacementFile.h"
#include "core/SlotImage.h"
#include "core/StoreResult.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// Collects slot writes to one store file and commits them all or nothing.
// Under the data directory's writer lock it reads the file's current bytes,
// lays the rooms over them and replaces the file through a checked, synced
// temporary file; the previous file stays whole whatever fails. Bytes
// outside the rooms never change. A missing file is created (mode 0600)
// from the store's default content, when the writer has it, with the rooms
// laid over that: a save after the file was deleted loses no other record.
class SlotWriter
{
public:
    explicit SlotWriter(const QString& path, DefaultContent defaults = {});

    void put(const SlotPlace& place, const QString& text);
    // Commit only when the file does not exist yet (the store's ensure step);
    // an existing file, whatever it holds, is left as it is.
    void createOnly() { m_createOnly = true; }
    StoreResult commit();

    // Commits several files of one data directory together: every temporary
    // file is written and checked before the first one replaces its file, so
    // a failure on the way leaves every file as it was.
    static StoreResult commitAll(const std::vector<SlotWriter*>& writers);

    // Seam for tests that follow which files are written, and in which order:
    // called after every successful commit with the path and whether the file is new.
    using CommitObserver = std::function<void(const QString& path, bool created)>;
    static void setCommitObserver(CommitObserver observer);

private:
    // Reads the current bytes and writes the temporary file; the failure
    // naming the file, or nothing.
    StoreResult prepare();

    QString m_path;
    DefaultContent m_defaults;
    std::map<qint64, QByteArray> m_patches; // byte offset -> room bytes
    bool m_createOnly = false;
    // Set by prepare().
    std::unique_ptr<ReplacementFile> m_replacement;
    bool m_created = false;
};
