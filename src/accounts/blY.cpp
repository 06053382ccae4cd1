#include "accounts/blY.h"

#include "core/ui/WindowKit.h"

blY::blY(const QPoint& mainTopLeft)
    : KitWindow(QStringLiteral("blY"), {.moveToCornerFirst = true, .colorKey = true})
{
    LoadGY();
    (void)m_store.ShuTop();
    PlaceWindow(this, mainTopLeft.x() + (430), mainTopLeft.y() + (-50), 259, 569);
}

void blY::An_Down(int) {}
