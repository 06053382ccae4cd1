/*
 * Helpers shared by the window benchmarks. run sets the platform and the program's fonts before
 * any benchmark builds a window. showSettled paints a window once before timing starts. moveMouse
 * hands a widget a move event directly.
 */
#include "GuiBench.h"

#include "core/ui/ControlStyle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace GuiBench {

void showSettled(QWidget& window)
{
    window.show();
    QApplication::processEvents();
}

void moveMouse(QWidget* target, const QPointF& at)
{
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

int run(int argc, char** argv)
{
    // This is set before QApplication is constructed, because Qt picks its platform plugin at that
    // point.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ControlStyle::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace GuiBench
