/*
 * Builds the assistant window, loads its store and sets it beside the main window; button presses
 * do nothing.
 */
#include "assist/Fz.h"

#include "core/ui/WindowKit.h"

Fz::Fz(const QPoint& mainTopLeft)
    : KitWindow(QStringLiteral("Fz"), {.moveToCornerFirst = true, .colorKey = true})
{
    LoadGY();
    (void)m_store.ShuTop();
    // 7 pixels left of and 290 below the main window's top-left corner, 413 by 128.
    PlaceWindow(this, mainTopLeft.x() + (-7), mainTopLeft.y() + (290), 413, 128);
}

void Fz::An_Down(int) {}
