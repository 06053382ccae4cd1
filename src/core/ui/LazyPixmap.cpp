/*
 * Paints a lazily made picture at the origin, making it on first paint.
 */
#include "core/ui/LazyPixmap.h"

void LazyPixmap::drawAtOrigin(QPainter& painter) const
{
    if (isNull())
        return;
    const QPixmap& picture = get();
    painter.drawPixmap(QRect(QPoint(0, 0), picture.deviceIndependentSize().toSize()), picture);
}
