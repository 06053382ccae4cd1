#include "core/TextBoundaries.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

bool isParagraphEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator;
}

} // namespace

TextBoundaries::TextBoundaries(QString text, QList<int> lineStarts)
    : m_text(std::move(text)), m_lineStarts(std::move(lineStarts))
{}

int TextBoundaries::clamp(int offset) const
{
    return std::clamp(offset, 0, length());
}

const QList<int>& TextBoundaries::starts(Unit unit) const
{
    std::optional<QList<int>>& known = m_starts.at(static_cast<size_t>(unit));
    if (!known)
        known = findStarts(unit);
    return *known;
}

QList<int> TextBoundaries::findStarts(Unit unit) const
{
    const int len = length();
    QList<int> found{0};
    // Only positions inside the text, each past the one before: whatever a
    // boundary finder answers, the walk ends.
    const auto add = [&found, len](int p) {
        if (p > found.last() && p < len)
            found.append(p);
    };
    switch (unit) {
    case Unit::Character:
        for (int i = 1; i < len; ++i)
            if (!(m_text.at(i).isLowSurrogate() && m_text.at(i - 1).isHighSurrogate()))
                add(i);
        break;
    case Unit::Word:
    case Unit::Sentence: {
        const bool words = unit == Unit::Word;
        QTextBoundaryFinder finder(words ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence, m_text);
        for (int p = finder.toNextBoundary(), steps = 0; p > 0 && p < len && steps <= len;
             p = finder.toNextBoundary(), ++steps) {
            // A word starts where the finder says an item starts; any
            // sentence boundary starts a sentence.
            if (!words || (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
                add(p);
        }
        break;
    }
    case Unit::Line:
    case Unit::Paragraph: {
        QList<int> marks;
        for (int i = 0; i + 1 < len; ++i)
            if (isParagraphEnd(m_text.at(i)))
                marks.append(i + 1);
        if (unit == Unit::Line)
            marks += m_lineStarts;
        std::sort(marks.begin(), marks.end());
        for (const int p : std::as_const(marks))
            add(p);
        break;
    }
    case Unit::Whole:
        break;
    }
    return found;
}

TextBoundaries::Range TextBoundaries::at(int offset, Unit unit) const
{
    const int len = length();
    const int o = clamp(offset);
    if (len == 0)
        return {0, 0};
    // Past the last character, and on the empty line after a final line break, is nothing.
    if (o == len && (unit == Unit::Character ||
                     ((unit == Unit::Line || unit == Unit::Paragraph) && isParagraphEnd(m_text.back()))))
        return {len, len};
    const QList<int>& s = starts(unit);
    // The last start at or before the offset (the last one at the end of the text).
    const auto next = std::upper_bound(s.begin(), s.end(), std::min(o, len - 1));
    const int start = *(next - 1);
    const int end = next == s.end() ? len : *next;
    return {start, end};
}

TextBoundaries::Range TextBoundaries::before(int offset, Unit unit) const
{
    const Range here = at(offset, unit);
    if (here.start == 0)
        return {0, 0};
    return at(here.start - 1, unit);
}

TextBoundaries::Range TextBoundaries::after(int offset, Unit unit) const
{
    const int len = length();
    const Range here = at(offset, unit);
    if (here.end >= len)
        return {len, len};
    return at(here.end, unit);
}
