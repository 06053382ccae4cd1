#include "links/blW.h"

#include "core/ui/WindowKit.h"

blW::blW(const QPoint& mainTopLeft)
    : KitWindow(QStringLiteral("blW"), {.moveToCornerFirst = true, .colorKey = true})
{
    LoadGY();
    (void)m_store.ShuTop();
    PlaceWindow(this, mainTopLeft.x() + (430), mainTopLeft.y() + (-50), 239, 487);
}

void blW::An_Down(int) {}
