/*
 * Paints the exposed part of its backdrop and keeps every press, handled or not, from the window
 * beneath.
 */
#include "core/ui/PictureBox.h"

#include <QPaintEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : Mouse<QWidget>(parent) {}

void PictureBox::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    m_backdrop.paint(p, e->rect());
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
    Mouse<QWidget>::mousePressEvent(e);
    e->accept();
}
