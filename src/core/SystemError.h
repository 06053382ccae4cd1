#pragma once

#include <QByteArray>
#include <QString>

// The reason the system gave for a failed file operation, in Chinese words:
// the common ones (no permission, disk full, file too large, file missing,
// not a regular file, a directory, a read-only file system) translated, any
// other one as a Chinese lead with the system's own text and number.
QString systemErrorText(int errorNumber);

// Reads a whole file that the user named. Only a regular file of at most
// `limit` bytes is read (a pipe or a device could hold anything, or never
// end). Empty when read, otherwise the reason in Chinese.
QString readWholeFile(const QString& path, qint64 limit, QByteArray* bytes);
