#pragma once

#include "cli/DataSnapshot.h"
#include "core/StoreResult.h"

// Moves a whole data directory between its seven store files and a snapshot.
namespace DataTransfer {

// Reads every text, trimmed, from the seven files of DataDir (a missing one
// is a failure: reading creates nothing). Any failure is returned and the
// snapshot is then incomplete. The caller holds the directory for reading,
// so that the seven files are one state.
StoreResult read(DataSnapshot* snapshot);

// Writes every text into its slot (cut or padded as a save does; the caller
// has checked that each fits). A missing file is created with its default
// content first. The seven files are replaced as one change: whatever stops
// it, every file is then old or every file new. Postings in the snapshot
// replace the posting log in the same change (see PostLog).
StoreResult write(DataSnapshot& snapshot);

} // namespace DataTransfer
