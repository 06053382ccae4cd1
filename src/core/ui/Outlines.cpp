/*
 * Each change repaints only the frames it touches. paint() draws the resting frames first and then
 * the marks in order, so a later mark covers earlier ones and the resting frame.
 */
#include "core/ui/Outlines.h"

void Outlines::setResting(const QList<QRect>& boxes, const QColor& color)
{
    m_resting = boxes;
    m_restingColor = color;
    m_surface->update();
}

void Outlines::mark(const QRect& box, const QColor& color)
{
    m_marks.append({box, color});
    m_surface->update(frameOf(box));
}

void Outlines::unmark(const QRect& box)
{
    // Every mark with an equal box goes; nothing is repainted when none matched.
    if (m_marks.removeIf([&](const QPair<QRect, QColor>& m) { return m.first == box; }) > 0)
        m_surface->update(frameOf(box));
}

void Outlines::clearMarks()
{
    for (const auto& [box, color] : std::as_const(m_marks))
        m_surface->update(frameOf(box));
    m_marks.clear();
}

void Outlines::paint(QPainter& painter, const QRect& exposed) const
{
    const auto draw = [&](const QRect& box, const QColor& color) {
        const QRect frame = frameOf(box);
        if (!frame.intersects(exposed))
            return;
        painter.setPen(QPen(color, 1));
        painter.setBrush(Qt::NoBrush);
        // Shrunk by one so the one-pixel pen covers exactly the frame rectangle.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    };
    for (const QRect& box : m_resting)
        draw(box, m_restingColor);
    for (const auto& [box, color] : m_marks)
        draw(box, color);
}
