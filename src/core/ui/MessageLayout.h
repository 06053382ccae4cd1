#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Lays out a message for a panel of a given width so that all of it can be
// read without hovering: it breaks into lines wherever a line is full (a
// long path has no spaces to break at), and when that takes more lines than
// the panel wants, the middle of the longest path gives way to "…", never
// the reason around it nor the path's file name.
class MessageLayout
{
public:
    // The lines, in order; joined they give the message, with a path's middle
    // elided if it had to be. Each line's trailing spaces may hang past the width.
    static QStringList lines(const QString& message, const QFont& font, int width, int wantedLines);

    // Where a path starts in the message: a slash at the start or after a
    // space or opening quote; it runs up to a full-width colon or comma, a
    // closing quote or the end of a line. Start and length of each, in order.
    static QList<QPair<qsizetype, qsizetype>> paths(const QString& message);
};
