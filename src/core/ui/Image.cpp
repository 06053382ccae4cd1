/*
 * Paints its picture stretched over the whole widget, or nothing while it is null. It accepts
 * every press after the base class has handled it, so the press stops here.
 */
#include "core/ui/Image.h"

#include <QPainter>

Image::Image(QWidget* parent) : Mouse<QWidget>(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void Image::setPicture(const QPixmap& picture)
{
    m_picture.set(picture);
    update();
}

void Image::setPictureSource(std::function<QPixmap()> make)
{
    m_picture.setSource(std::move(make));
    update();
}

void Image::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(rect(), m_picture.get());
}

void Image::mousePressEvent(QMouseEvent* e)
{
    Mouse<QWidget>::mousePressEvent(e);
    e->accept();
}
