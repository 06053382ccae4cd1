#include "search/blS.h"

#include "core/ui/WindowKit.h"

blS::blS(const QPoint& mainTopLeft)
    : KitWindow(QStringLiteral("blS"), {.moveToCornerFirst = true, .colorKey = true})
{
    LoadGY();
    (void)m_store.ShuTop();
    PlaceWindow(this, mainTopLeft.x() + (430), mainTopLeft.y() + (-50), 244, 500);
}

void blS::An_Down(int) {}
