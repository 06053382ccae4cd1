// The info assistant's costs: its load at start-up (the boxes not made), the
// 42 boxes made and filled when it first shows, and one hover move over a
// field (21 outlines, one of them marked).
//   QT_QPA_PLATFORM=offscreen build/bench/info_window_bench
#include "assist/Fz.h"
#include "core/SharedState.h"
#include "core/ui/Controls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QPoint MainTopLeft(299, 240);

// A data directory whose file exists, as at every start but the first.
void useData()
{
    static QTemporaryDir dir;
    InitGlobals(dir.filePath(QStringLiteral("MorrowleafData")));
    static Fz first(MainTopLeft);
}

void BM_LoadAtStartUp(benchmark::State& state)
{
    useData();
    for (auto _ : state) {
        Fz w(MainTopLeft);
        benchmark::DoNotOptimize(w.InfoGroup());
    }
}
BENCHMARK(BM_LoadAtStartUp)->Unit(benchmark::kMicrosecond);

void BM_LoadWithBoxesMade(benchmark::State& state)
{
    useData();
    for (auto _ : state) {
        Fz w(MainTopLeft);
        benchmark::DoNotOptimize(w.LB(1));
    }
}
BENCHMARK(BM_LoadWithBoxesMade)->Unit(benchmark::kMicrosecond);

void BM_HoverOverAField(benchmark::State& state)
{
    useData();
    Fz w(MainTopLeft);
    w.show();
    QApplication::processEvents();
    int k = 0;
    for (auto _ : state) {
        k = k % 21 + 1;
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w.LB(k)->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.LB(k), &move);
        // The repaint of the two frames that changed, as the next frame would draw it.
        w.repaint(Fz::fieldPlace(k).adjusted(-1, -1, 1, 1));
    }
}
BENCHMARK(BM_HoverOverAField)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ControlStyle::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
