// The info assistant's costs: its load at start-up (the boxes not made), the
// 42 boxes made and filled when it first shows, and one hover move over a
// field (21 outlines, one of them marked).
//   build/bench/info_window_bench       (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "assist/InfoAssistant.h"
#include "support/GuiBench.h"

#include <benchmark/benchmark.h>

namespace {

const QPoint MainTopLeft(299, 240);

// A data directory whose file exists, as at every start but the first.
void useData()
{
    useFreshData();
    static InfoAssistant first(MainTopLeft);
}

void BM_LoadAtStartUp(benchmark::State& state)
{
    useData();
    for (auto _ : state) {
        InfoAssistant w(MainTopLeft);
        benchmark::DoNotOptimize(w.group());
    }
}
BENCHMARK(BM_LoadAtStartUp)->Unit(benchmark::kMicrosecond);

void BM_LoadWithBoxesMade(benchmark::State& state)
{
    useData();
    for (auto _ : state) {
        InfoAssistant w(MainTopLeft);
        benchmark::DoNotOptimize(w.LB(1));
    }
}
BENCHMARK(BM_LoadWithBoxesMade)->Unit(benchmark::kMicrosecond);

void BM_HoverOverAField(benchmark::State& state)
{
    useData();
    InfoAssistant w(MainTopLeft);
    GuiBench::showSettled(w);
    int k = 0;
    for (auto _ : state) {
        k = k % 21 + 1;
        GuiBench::moveMouse(w.LB(k), QPointF(5, 5));
        // The repaint of the two frames that changed, as the next frame would draw it.
        w.repaint(InfoAssistant::fieldPlace(k).adjusted(-1, -1, 1, 1));
    }
}
BENCHMARK(BM_HoverOverAField)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return GuiBench::run(argc, argv);
}
