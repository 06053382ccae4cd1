#pragma once

#include <QByteArray>
#include <QString>

// The words a picture shows, read from its SVG source for those who cannot
// see it (a screen reader reads a help picture by them): the text elements
// in the order the picture holds them, a line each. A line set from the
// same left edge as the one before, which did not end a sentence, goes on
// from it and joins it; a number standing alone numbers the line after it. A source that is not SVG gives
// what it could read, or nothing.
QString pictureText(const QByteArray& svg);
