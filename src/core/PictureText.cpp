/*
 * Collects every text element of an SVG with a stream reader, keeping its x and text-anchor
 * attributes and all character data nested inside it. It then turns the pieces, in source order,
 * into lines, joining runs and prefixing lone numbers.
 */
#include "core/PictureText.h"

#include <QList>
#include <QXmlStreamReader>

namespace {

struct Piece
{
    QString x;
    QString anchor;
    QString text;
};

bool endsSentence(const QString& line)
{
    // An empty line counts as ended, so nothing runs on from it.
    static const QString enders = QStringLiteral("。！？：.!?:");
    return line.isEmpty() || enders.contains(line.back());
}

bool isNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

QString pictureText(const QByteArray& svg)
{
    QList<Piece> pieces;
    QXmlStreamReader xml(svg);
    int depth = 0; // inside a text element: how deep
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth > 0) {
                // Elements nested in a text element, a tspan for instance, only deepen it, so
                // their characters join the same piece.
                ++depth;
            } else if (xml.name() == QLatin1String("text")) {
                depth = 1;
                const QXmlStreamAttributes attributes = xml.attributes();
                pieces.append({attributes.value(QLatin1String("x")).toString(),
                               attributes.value(QLatin1String("text-anchor")).toString(), QString()});
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth > 0)
                --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth > 0)
                pieces.last().text += xml.text();
            break;
        default:
            break;
        }
    }

    QStringList lines;
    const Piece* last = nullptr;
    QString number;
    for (const Piece& piece : std::as_const(pieces)) {
        // simplified() collapses whitespace runs, so a piece of only spaces is skipped.
        const QString text = piece.text.simplified();
        if (text.isEmpty())
            continue;
        if (isNumber(text)) {
            number = text;
            // Clearing last makes the numbered line start a line of its own. A number followed by
            // another number, or by nothing, is lost.
            last = nullptr;
            continue;
        }
        // Only text set from its left edge runs on; centred lines are lines.
        const bool fromLeft = piece.anchor.isEmpty() || piece.anchor == QLatin1String("start");
        // x is compared as written, so "10" and "10.0" differ. last being set means lines is not
        // empty.
        const bool goesOn = last && number.isEmpty() && fromLeft && piece.x == last->x &&
                            piece.anchor == last->anchor && !endsSentence(lines.last());
        if (goesOn)
            lines.last() += text;
        else
            lines.append(number.isEmpty() ? text : number + QStringLiteral(". ") + text);
        number.clear();
        last = &piece;
    }
    return lines.join(QLatin1Char('\n'));
}
