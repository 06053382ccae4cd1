/*
 * Backdrop's setters store the picture, the skin source or the back colour and then repaint the
 * whole surface. paint fills the back colour when one is set, draws the picture at the origin,
 * then draws the frames.
 */
#include "core/ui/Backdrop.h"

#include "core/ui/Skin.h"

void Backdrop::setPicture(const QPixmap& picture)
{
    m_picture.set(picture);
    m_surface->update();
}

void Backdrop::setSkin(const QString& name)
{
    m_picture.setSource([name] { return Skin::picture(name); });
    m_surface->update();
}

void Backdrop::setBackColor(const QColor& color)
{
    m_backColor = color;
    m_surface->update();
}

void Backdrop::paint(QPainter& painter, const QRect& exposed) const
{
    if (m_backColor.isValid())
        painter.fillRect(m_surface->rect(), m_backColor);
    m_picture.drawAtOrigin(painter);
    m_outlines.paint(painter, exposed);
}
