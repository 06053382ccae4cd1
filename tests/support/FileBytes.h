#pragma once

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

// Whole-file helpers for byte-by-byte checks of store files.
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// Byte offsets (0-based) where two images differ, as [begin, end) runs.
std::vector<std::pair<qsizetype, qsizetype>> changedRuns(const QByteArray& before, const QByteArray& after);

// Expects that `after` differs from `before` only inside the given rooms
// (1-based positions, room lengths); reports the first stray byte.
struct Room
{
    qint64 pos;
    int length;
};
::testing::AssertionResult onlyRoomsChanged(const QByteArray& before, const QByteArray& after,
                                            const std::vector<Room>& rooms);

// Everything below `root` without following links or opening anything but
// regular files: relative path -> its bytes, "<dir>", "<fifo>", "<other>" or
// "-> target" for a link. The writers' lock file is left out.
std::map<QString, QByteArray> treeState(const QString& root);

// GBK text of a slot read straight from the bytes (first `room` bytes at `pos`).
QString gbkAt(const QByteArray& bytes, qint64 pos, int room);
