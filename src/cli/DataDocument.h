#pragma once

#include "cli/DataSnapshot.h"
#include "postings/PostLog.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>
#include <functional>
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
// What a document may hold besides its postings: an export of a full data
// set takes under 3 MB (under 6 MB were every character escaped).
constexpr qint64 KeptLimit = 16LL * 1024 * 1024;
// ... and its values: a full data set has about 19,000.
constexpr qint64 KeptValues = 200000;
// One posting: an article is at most 2,000 characters.
constexpr qint64 PostingLimit = 1024 * 1024;

// The document in three parts, so that the postings are written as they are
// read from the log: the head (everything before the first posting; the
// whole document but its end when there are no postings), each posting, the
// end.
QByteArray head(DataSnapshot& snapshot, bool withPostings);
QByteArray posting(const Posting& p, bool first);
QByteArray tail(bool withPostings);
// The whole document at once.
QByteArray toJson(DataSnapshot& snapshot, const std::optional<QList<Posting>>& postings = std::nullopt);

// Checks the whole document read from `device` (strict JSON, structure,
// counts, every text storable in GBK and within its slot, every posting)
// and gives its texts; nothing when there is any problem, each then added
// to `problems` as "place: reason" in Chinese (for example
// "tags[3].sentences[12][1]：54 个字符，最多 50 个"). The postings are read
// as a stream: each one that is sound goes to `posting` as soon as it is
// read, and none is kept, so a caller that kept them must drop them when
// the document turns out to have a problem. `hasPostings` tells whether the
// document has "postings" at all.
std::optional<DataSnapshot> read(QIODevice& device, QStringList* problems,
                                 const std::function<void(const Posting&)>& posting, bool* hasPostings);

} // namespace DataDocument
