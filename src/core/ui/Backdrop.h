#pragma once

#include "core/ui/LazyPixmap.h"
#include "core/ui/Outlines.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>

// What a window or a picture box paints behind its controls: its back
// colour, its picture at the top-left corner at its own size, and frames
// around boxes over both. Every change repaints the surface.
class Backdrop
{
public:
    explicit Backdrop(QWidget* surface) : m_surface(surface), m_outlines(surface) {}

    void setPicture(const QPixmap& picture);
    // The skin picture `name`, rendered when it is first painted.
    void setSkin(const QString& name);
    const QPixmap& picture() const { return m_picture.get(); }
    void setBackColor(const QColor& color);
    const QColor& backColor() const { return m_backColor; }
    Outlines& outlines() { return m_outlines; }

    // The picture alone, at the painter's origin.
    void drawPicture(QPainter& painter) const { m_picture.drawAtOrigin(painter); }
    // Colour, picture and frames, as far as `exposed` needs them.
    void paint(QPainter& painter, const QRect& exposed) const;

private:
    QWidget* m_surface;
    LazyPixmap m_picture;
    QColor m_backColor;
    Outlines m_outlines;
};
