#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QStringList>
#include <optional>

// Reads a JSON document (RFC 8259) and nothing that only looks like one: an
// escape JSON does not have ("\x41", "\q", "\v", "\0"), a control character
// left raw in a text, a half of a surrogate pair, bytes that are not UTF-8,
// a key given twice in one object, a number JSON does not write (01, +1,
// .5, 1.) are problems, where lenient readers quietly take them. A UTF-8
// byte-order mark at the start is allowed.
namespace StrictJson {

// The document's value; nothing when it is not JSON. Every problem found
// goes to `problems` as "place：reason", the place named as the importer
// names it ("tags[3].name", "（文档）" for the document as a whole), the
// reason with its line and column. After a mistake in the structure (a
// missing comma, an unfinished text) the reading stops at the first one;
// problems inside texts and repeated keys are all listed.
std::optional<QJsonValue> parse(const QByteArray& bytes, QStringList* problems);

} // namespace StrictJson
