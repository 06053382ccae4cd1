#pragma once

#include "support/FreshData.h"

#include <QPointF>

class QWidget;

// What the window benchmarks share: the window shown and painted once, the
// mouse moves they measure, and their main (the data directory: useFreshData).
namespace GuiBench {

// Shows the window and lets it lay out and paint once, as the user first sees it.
void showSettled(QWidget& window);

// A move of the mouse to `at` (in the target's pixels), delivered as the
// window system would.
void moveMouse(QWidget* target, const QPointF& at);

// A window benchmark's main: offscreen unless QT_QPA_PLATFORM says otherwise,
// the program's font substitutes, then the benchmarks asked for.
int run(int argc, char** argv);

} // namespace GuiBench
