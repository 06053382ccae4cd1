#pragma once

#include "cli/DataSnapshot.h"
#include "core/StoreResult.h"

// Moves a whole data directory between its seven store files and a snapshot.
namespace DataTransfer {

// Reads every text, trimmed. Missing files are first created with their
// default content, as the program's own start does; any failure is returned
// and the snapshot is then incomplete.
StoreResult read(DataSnapshot* snapshot);

// Writes every text into its slot (cut or padded as a save does; the caller
// has checked that each fits). A missing file is created with its default
// content first. All seven temporary files are written and checked before
// the first one replaces its file: a failure leaves every file as it was.
StoreResult write(DataSnapshot& snapshot);

} // namespace DataTransfer
