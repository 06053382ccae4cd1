#pragma once

// Everything a store needs of its file: the slot format, where store files
// may lie, reading, saving, and the plumbing every store shares.
#include "core/FileSafety.h"
#include "core/Slot.h"
#include "core/SlotImage.h"
#include "core/SlotReader.h"
#include "core/SlotWriter.h"
#include "core/StoreFile.h"
