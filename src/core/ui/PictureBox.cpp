#include "core/ui/PictureBox.h"

#include "core/ui/Skin.h"

#include <QPaintEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : Mouse<QWidget>(parent) {}

void PictureBox::setPicture(const QPixmap& picture)
{
    m_picture.set(picture);
    update();
}

void PictureBox::setSkin(const QString& name)
{
    m_picture.setSource([name] { return Skin::picture(name); });
    update();
}

void PictureBox::setBackColor(const QColor& color)
{
    m_backColor = color;
    update();
}

void PictureBox::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    if (m_backColor.isValid())
        p.fillRect(rect(), m_backColor);
    m_picture.drawAtOrigin(p);
    m_outlines.paint(p, e->rect());
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
    Mouse<QWidget>::mousePressEvent(e);
    e->accept();
}
