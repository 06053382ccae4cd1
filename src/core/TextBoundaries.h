#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

// Where the units a screen reader reads by lie in a box's text: characters,
// words, sentences, lines, paragraphs or the whole text. Offsets count UTF-16
// units as the boxes do; a character keeps a surrogate pair together. Every
// question is answered for every offset from 0 to the text's length (others
// are taken as the nearest end) with a range inside the text, in time linear
// in the text: each step moves strictly forward.
//
// A unit runs from its start up to the next unit's start, so it carries the
// spaces and the line end behind it. At the end of the text the unit is the
// last one (for characters, and for lines and paragraphs after a final line
// break, the empty range at the end). Where there is no unit before or
// after, the answer is the empty range at that end of the text.
class TextBoundaries
{
public:
    enum class Unit
    {
        Character,
        Word,
        Sentence,
        Line,
        Paragraph,
        Whole,
    };

    struct Range
    {
        int start = 0;
        int end = 0;
        bool operator==(const Range&) const = default;
    };

    // `lineStarts`: where the box starts each line it shows (a several-line
    // box wraps long paragraphs); empty means one line per paragraph.
    explicit TextBoundaries(QString text, QList<int> lineStarts = {});

    int length() const { return static_cast<int>(m_text.size()); }

    Range at(int offset, Unit unit) const;
    Range before(int offset, Unit unit) const;
    Range after(int offset, Unit unit) const;

private:
    // The starts of the units, ascending, the first 0, each below length();
    // found once per unit.
    const QList<int>& starts(Unit unit) const;
    QList<int> findStarts(Unit unit) const;
    int clamp(int offset) const;

    QString m_text;
    QList<int> m_lineStarts;
    mutable std::array<std::optional<QList<int>>, 6> m_starts;
};
