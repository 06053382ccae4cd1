#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QStringList>
#include <functional>
#include <optional>

class QIODevice;

// Reads a JSON document (RFC 8259) and nothing that only looks like one: an
// escape JSON does not have ("\x41", "\q", "\v", "\0"), a control character
// left raw in a text, a half of a surrogate pair, bytes that are not UTF-8,
// a key given twice in one object, a number JSON does not write (01, +1,
// .5, 1.) or one past what a double holds are problems, where lenient
// readers quietly take them. A UTF-8 byte-order mark at the start is allowed;
// anywhere else it is a character like any other (U+FEFF) and kept.
namespace StrictJson {

// The document's value; nothing when it is not JSON. Every problem found
// goes to `problems` as "place：reason", the place named as the importer
// names it ("tags[3].name", "（文档）" for the document as a whole), the
// reason with its line and column. After a mistake in the structure (a
// missing comma, an unfinished text) the reading stops at the first one;
// problems inside texts and repeated keys are all listed.
std::optional<QJsonValue> parse(const QByteArray& bytes, QStringList* problems);

// One array of the document read as a stream: the array under the key `key`
// of the top-level object. Its elements are not kept: each goes to
// `element` as soon as it is read, with its place ("postings[3]"), and the
// array stays empty in the value returned. An element of more than
// `elementLimit` bytes ends the reading with a problem.
struct StreamedArray
{
    QString key;
    qint64 elementLimit = 1 << 20;
    // False ends the reading (the caller has said why in the problems).
    std::function<bool(const QJsonValue& element, const QString& where)> element;
};

// How much of a streamed document is kept: bytes of the document, and values.
struct KeptLimits
{
    qint64 bytes = 16LL * 1024 * 1024;
    qint64 values = 200000;
};

// The same for a document read from `device` a block at a time, in memory
// that does not grow with the streamed array: the document must be an
// object (anything else is refused at its first byte), and what is kept
// (everything but the streamed array) may take at most `kept`, past which
// the reading ends with a problem. A device that cannot be read is a
// problem too.
std::optional<QJsonValue> parse(QIODevice& device, const KeptLimits& kept, const StreamedArray& streamed,
                                QStringList* problems);

} // namespace StrictJson
