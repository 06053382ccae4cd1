#pragma once

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPair>
#include <QRect>
#include <QWidget>

// One-pixel outlines over a surface: a black frame at rest around each box a
// window names, and coloured marks over some of them until the marks are
// cleared (drawing the black frames again, as the windows put it). A frame
// runs from (left - 1, top - 1) to (left + width, top + height) of its box.
// Only the frames that change are repainted, so a hover costs next to nothing
// however many frames a surface carries.
class Outlines
{
public:
    explicit Outlines(QWidget* surface) : m_surface(surface) {}

    // Frames at rest around these boxes (rectangles in the surface's pixels).
    void setResting(const QList<QRect>& boxes, const QColor& color = Qt::black);
    // A mark in `color` around the box, over its resting frame.
    void mark(const QRect& box, const QColor& color);
    // Takes the marks around this box away, leaving the others.
    void unmark(const QRect& box);
    // Back to the resting frames.
    void clearMarks();

    const QList<QRect>& resting() const { return m_resting; }
    // The marks, box and colour, in the order they were made.
    const QList<QPair<QRect, QColor>>& marks() const { return m_marks; }
    void paint(QPainter& painter, const QRect& exposed) const;

    static QRect frameOf(const QRect& box) { return box.adjusted(-1, -1, 1, 1); }

private:
    QWidget* m_surface;
    QList<QRect> m_resting;
    QColor m_restingColor = Qt::black;
    QList<QPair<QRect, QColor>> m_marks;
};
