#pragma once

#include "cli/DataSnapshot.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

// The exported form of a data directory: one UTF-8 JSON document,
//   {"format": "morrowleaf-data", "version": 1, "tags": [...], "info": [...],
//    "links": [...], "keywords": [...], "accounts": [...], "clippings": [...],
//    "postings": [...]}
// with every array at its full length (100 tags, 8 info groups, 100 of each
// collection); "postings", the posting log, is optional and as long as the
// log. Keys come in that order; characters that a terminal would
// take as controls (C0, DEL, C1, U+2028, U+2029) are written as \u escapes.
namespace DataDocument {

constexpr const char* FormatName = "morrowleaf-data";
constexpr int Version = 1;

QByteArray toJson(DataSnapshot& snapshot);

// Checks the whole document (strict JSON, structure, counts, every text
// storable in GBK and within its slot) and gives its texts; nothing when there is any
// problem, each then added to `problems` as "place: reason" in Chinese
// (for example "tags[3].sentences[12][1]：54 个字符，最多 50 个").
std::optional<DataSnapshot> fromJson(const QByteArray& json, QStringList* problems);

} // namespace DataDocument
