#include "assist/InfoField.h"

InfoField::InfoField(QWidget* parent) : TextBox(parent)
{
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void InfoField::mousePressEvent(QMouseEvent* e)
{
    if (onDown)
        onDown(e);
    e->accept();
}

void InfoField::mouseDoubleClickEvent(QMouseEvent* e)
{
    mousePressEvent(e);
}

void InfoField::mouseMoveEvent(QMouseEvent* e)
{
    if (onMove)
        onMove(e);
    e->accept();
}

void InfoField::mouseReleaseEvent(QMouseEvent* e)
{
    if (onUp)
        onUp(e);
    e->accept();
}
