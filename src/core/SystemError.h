#pragma once

#include <QByteArray>
#include <QString>

// The reason the system gave for a failed file operation, in Chinese words:
// the common ones (no permission, disk full, file too large, file missing,
// not a regular file, a directory, a read-only file system) translated, any
// other one as a Chinese lead with the system's own text and number.
QString systemErrorText(int errorNumber);

// Opens a file that the user named, to be read a piece at a time. Only a
// regular file of at most `limit` bytes is opened (a pipe or a device could
// hold anything, or never end), checked before a byte is read: `file` is
// then open. Empty when it is, otherwise the reason in Chinese.
QString openUserFile(const QString& path, qint64 limit, class QFile* file);
