#pragma once

#include "cli/DataSnapshot.h"
#include "core/StoreResult.h"
#include "postings/PostLog.h"

#include <array>
#include <memory>

class ReplacementFile;

// Moves a whole data directory between its seven store files and a snapshot.
namespace DataTransfer {

// Reads every text, trimmed, from the seven files of DataDir (a missing one
// is a failure: reading creates nothing). Any failure is returned and the
// snapshot is then incomplete. The caller holds the directory for reading,
// so that the seven files are one state.
StoreResult read(DataSnapshot* snapshot);

// The same where some files may be missing: `present` says which were
// there (their texts are read; the others' stay empty).
using Present = std::array<bool, DataSnapshot::FileCount>;
StoreResult readPresent(DataSnapshot* snapshot, Present* present);

// Writes every text into its slot (cut or padded as a save does; the caller
// has checked that each fits). A missing file is created with its default
// content first. The seven files are replaced as one change: whatever stops
// it, every file is then old or every file new. `stagedPostings`, the
// postings as PostLog stages them (written and finished by the caller under
// the writer lock), join the same change and are applied to the posting
// log right after; `outcome` says what that did.
StoreResult write(DataSnapshot& snapshot, std::unique_ptr<ReplacementFile> stagedPostings = {},
                  PostLog::ImportOutcome* outcome = nullptr);

// How many records of each file differ between two snapshots (a tag, an
// info group, a row), and how many tags differ in either of their files.
struct Changes
{
    std::array<int, DataSnapshot::FileCount> records{};
    int tags = 0;
};
Changes changes(DataSnapshot& before, DataSnapshot& after);

// The name of each file, in DataSnapshot::File order.
QString fileName(DataSnapshot::File file);

} // namespace DataTransfer
