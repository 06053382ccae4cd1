#include "clippings/blF.h"

#include "core/ui/WindowKit.h"

blF::blF(const QPoint& mainTopLeft)
    : KitWindow(QStringLiteral("blF"), {.moveToCornerFirst = true, .colorKey = true})
{
    LoadGY();
    (void)m_store.ShuTop();
    PlaceWindow(this, mainTopLeft.x() + (430), mainTopLeft.y() + (-50), 240, 487);
}

void blF::An_Down(int) {}
