#include "core/ui/MessageNote.h"

#include "core/ui/ControlStyle.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace {

constexpr int Padding = 3; // between the frame and the text

const QColor NoteText(0xC0, 0x00, 0x00);
const QColor NoteBack(0xFF, 0xFF, 0xFF);

// Lays the message out in lines of `width` pixels: at word boundaries where
// there are any, anywhere inside a word (a path) that is wider than a line.
// No line crosses the rows of `skip` (relative to the text's top); the lines
// that would go on below it.
qreal layOut(QTextLayout& layout, qreal width, const QRect& skip = QRect())
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (skip.isValid() && height < skip.bottom() + 1 && height + line.height() > skip.top())
            height = skip.bottom() + 1;
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// The rows of text coordinates (from the text's top) that no line may cross
// around a hole in the note: the hole, its frame and one pixel more.
QRect textSkip(const QRect& hole)
{
    return hole.isValid() ? hole.adjusted(0, -2, 0, 2).translated(0, -Padding) : QRect();
}

} // namespace

MessageNote::MessageNote(QWidget* parent) : Label(parent)
{
    setObjectName(QStringLiteral("StoreMessage"));
    ControlStyle::plainLabel(this, ControlStyle::font(QStringLiteral("宋体"), 9), NoteText, NoteBack);
    setTextFormat(Qt::PlainText);
    onDown = [this](QMouseEvent*) { hide(); };
    hide();
}

int MessageNote::heightFor(const QString& message, int width, const QRect& skip) const
{
    QTextLayout layout(message, font());
    const qreal text = layOut(layout, width - 2 * Padding, textSkip(skip));
    return static_cast<int>(std::ceil(text)) + 2 * Padding;
}

void MessageNote::showMessage(const QString& message, const QRect& area, Edge edge)
{
    // Taller than the area only when the whole message needs it.
    const int height = heightFor(message, area.width());
    const int top = edge == Edge::Bottom ? area.bottom() + 1 - height : area.top();
    place(message, QRect(area.left(), top, area.width(), height), QRect());
}

void MessageNote::showAround(const QString& message, const QRect& area, const QRect& keepClear)
{
    const QRect hole = keepClear.translated(-area.topLeft());
    const int height = qMax(heightFor(message, area.width(), hole), hole.bottom() + 3);
    place(message, QRect(area.topLeft(), QSize(area.width(), height)), hole);
}

void MessageNote::place(const QString& message, const QRect& geometry, const QRect& hole)
{
    setText(message);
    setToolTip(message);
    setGeometry(geometry);
    m_hole = hole;
    if (hole.isValid())
        setMask(QRegion(rect()).subtracted(QRegion(hole)));
    else
        clearMask();
    show();
    raise();
}

void MessageNote::clearMessage()
{
    clear();
    setToolTip(QString());
    hide();
}

StoreResult MessageNote::report(const StoreResult& result, const QRect& area, Edge edge)
{
    if (result.ok())
        clearMessage();
    else
        showMessage(result.message(), area, edge);
    return result;
}

void MessageNote::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), NoteBack);
    p.setPen(QPen(NoteText, 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_hole.isValid())
        p.drawRect(m_hole.adjusted(-1, -1, 0, 0));
    QTextLayout layout(text(), font());
    layOut(layout, width() - 2 * Padding, textSkip(m_hole));
    p.setClipRect(rect().adjusted(1, 1, -1, -1));
    layout.draw(&p, QPointF(Padding, Padding));
}
