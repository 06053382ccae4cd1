/*
 * Moves every text of the data directory between the seven store files and a DataSnapshot, with
 * DataSnapshot::fields() fixing which text goes to which slot. storeFiles() lists the files in
 * File order, so casting a field's File to an integer indexes the readers, the writers and that
 * list alike. readPresent opens a reader for each file that exists and copies every field's
 * trimmed slot into the snapshot; read fails on any file that is absent. write builds a writer for
 * all seven files, puts every field, commits them together with any staged postings, and only then
 * applies those postings to the log. changes compares two snapshots field by field.
 */
#include "cli/DataTransfer.h"

#include "accounts/AccountStore.h"
#include "article/ArticleStore.h"
#include "assist/InfoStore.h"
#include "clippings/ClipStore.h"
#include "core/DataFiles.h"
#include "core/FileSafety.h"
#include "core/ReplacementFile.h"
#include "core/SharedState.h"
#include "core/SlotFile.h"
#include "links/LinkStore.h"
#include "search/KeywordStore.h"
#include "title/TitleStore.h"

#include <memory>
#include <set>

namespace DataTransfer {

namespace {

using File = DataSnapshot::File;

// A store file's name and the function that writes a new file's default content into its slot
// image.
struct FileKind
{
    QString name;
    void (*defaults)(SlotImage&);
};

// The seven files in DataSnapshot::File order, with their default content.
std::vector<FileKind> storeFiles()
{
    // The order must match DataSnapshot::File, since every lookup here indexes this list by the
    // enum's value.
    return {
        {KeywordStore::fileName(), &KeywordStore::writeDefaults},
        {LinkStore::fileName(), &LinkStore::writeDefaults},
        {ClipStore::fileName(), &ClipStore::writeDefaults},
        {AccountStore::fileName(), &AccountStore::writeDefaults},
        {TitleStore::fileName(), &TitleStore::writeDefaults},
        {ArticleStore::fileName(), &ArticleStore::writeDefaults},
        {InfoStore::fileName(), &InfoStore::writeDefaults},
    };
}

} // namespace

StoreResult readPresent(DataSnapshot* snapshot, Present* present)
{
    std::vector<std::unique_ptr<SlotReader>> readers;
    const std::vector<FileKind> kinds = storeFiles();
    // Which files are missing is asked once, before any reader opens, and decides both `present`
    // and which readers exist.
    const QStringList missing = DataFiles::missingIn(DataDir);
    for (size_t i = 0; i < kinds.size(); ++i) {
        (*present)[i] = !missing.contains(kinds[i].name);
        // A null entry keeps the readers aligned with File, so a field of a missing file finds
        // nothing and is skipped.
        readers.push_back((*present)[i] ? std::make_unique<SlotReader>(storePath(kinds[i].name)) : nullptr);
        // The first file that fails to open stops the read, and its reader's result is returned.
        if (readers.back() && !readers.back()->result().ok())
            return readers.back()->result();
    }
    for (const DataSnapshot::Field& field : snapshot->fields()) {
        SlotReader* reader = readers[static_cast<int>(field.file)].get();
        if (!reader)
            continue;
        // An empty slot means the read failed; the reader's result holds the reason, and the
        // fields read so far stay filled.
        const auto slot = reader->get(field.place);
        if (!slot)
            return reader->result();
        *field.text = Slot::trim(*slot);
    }
    return {};
}

StoreResult read(DataSnapshot* snapshot)
{
    Present present;
    if (StoreResult r = readPresent(snapshot, &present); !r.ok())
        return r;
    // Reading creates nothing: a missing file is a failure, as its reader words it.
    const std::vector<FileKind> kinds = storeFiles();
    // readPresent has succeeded, but only over the files that exist; the first missing one in File
    // order gets a fresh reader here, purely for its failure message.
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (!present[i])
            return SlotReader(storePath(kinds[i].name)).result();
    }
    return {};
}

StoreResult write(DataSnapshot& snapshot, std::unique_ptr<ReplacementFile> stagedPostings,
                  PostLog::ImportOutcome* outcome)
{
    if (StoreResult dir = ensureDataDir(); !dir.ok())
        return dir;
    // A missing file is created by its writer, together with the others.
    std::vector<SlotWriter> writers;
    // One writer per file, in File order, each given the defaults to start from if its file is
    // missing.
    for (const FileKind& kind : storeFiles())
        writers.emplace_back(storePath(kind.name), kind.defaults);
    for (const DataSnapshot::Field& field : snapshot.fields())
        writers[static_cast<int>(field.file)].put(field.place, *field.text);
    std::vector<SlotWriter*> all;
    for (SlotWriter& w : writers)
        all.push_back(&w);
    // Kept before stagedPostings is moved into `alongside`, after which the pointer is null.
    const bool withPostings = stagedPostings != nullptr;
    std::vector<std::unique_ptr<ReplacementFile>> alongside;
    if (stagedPostings)
        alongside.push_back(std::move(stagedPostings));
    // The store files and the staged postings are committed as one change; on failure none of them
    // is in.
    if (StoreResult r = SlotWriter::commitAll(all, std::move(alongside)); !r.ok())
        return r;
    if (!withPostings)
        return {};
    // The files are in; the staged postings go into the log now (or, should
    // that fail, at the log's next use).
    PostLog log(DataDir);
    // Only the postings step failed here; the store files are already replaced, and the message
    // says so.
    if (const QString problem = log.applyStaged(outcome); !problem.isEmpty())
        return StoreResult::failure(
            QStringLiteral("数据已导入，但文档中的发布记录还没有并入发布记录：%1（下次使用发布记录时会再试）")
                .arg(problem));
    return {};
}

// Both field lists come from the same layout, so index i is the same slot in both snapshots.
Changes changes(DataSnapshot& before, DataSnapshot& after)
{
    Changes c;
    const std::vector<DataSnapshot::Field> old = before.fields();
    const std::vector<DataSnapshot::Field> now = after.fields();
    std::set<std::pair<int, int>> records; // file, record
    std::set<int> tags;
    for (size_t i = 0; i < old.size(); ++i) {
        // Texts that differ only in what Slot::trim removes count as equal.
        if (Slot::trim(*old[i].text) == Slot::trim(*now[i].text))
            continue;
        // The set counts a record once however many of its fields differ: if tag 3's name and one
        // sentence change, it holds (Titles, 3) and (Articles, 3), giving one record in each file
        // and one tag.
        records.insert({static_cast<int>(old[i].file), old[i].record});
        if (old[i].file == DataSnapshot::File::Titles || old[i].file == DataSnapshot::File::Articles)
            tags.insert(old[i].record);
    }
    for (const auto& [file, record] : records)
        ++c.records[file];
    // A tag counts once even if both its title and article records changed.
    c.tags = int(tags.size());
    return c;
}

QString fileName(DataSnapshot::File file)
{
    // Indexes storeFiles() by the enum value, relying on its File order.
    return storeFiles()[static_cast<size_t>(file)].name;
}

} // namespace DataTransfer
