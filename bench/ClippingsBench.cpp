// The clippings window's costs a user feels: one mouse move over a row (every
// row frame back to black, that row marked, the changed frames repainted) and one opening of the
// clipping editor (made anew, the clipping read from the file, shown and
// painted), each beside nothing else running.
//   build/bench/clippings_bench       (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "clippings/ClipEditor.h"
#include "clippings/ClippingsWindow.h"
#include "support/GuiBench.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_RowHover(benchmark::State& state)
{
    useFreshData();
    ClippingsWindow w(QPoint(100, 100));
    GuiBench::showSettled(w);
    int row = 1;
    for (auto _ : state) {
        GuiBench::moveMouse(w.TextWz(row), QPointF(5, 5));
        // The two frames that changed are repainted.
        QApplication::processEvents();
        row = row % 29 + 1; // the rows in view at scroll 0
    }
}
BENCHMARK(BM_RowHover)->Unit(benchmark::kMicrosecond);

void BM_OpenEditor(benchmark::State& state)
{
    useFreshData();
    ClippingsWindow w(QPoint(100, 100));
    GuiBench::showSettled(w);
    ClipStore store;
    (void)store.ensureAndLoad();
    ClipStyle style;
    for (auto _ : state) {
        ClipEditor editor(store, 1, style, w.pos());
        editor.show();
        editor.repaint();
    }
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return GuiBench::run(argc, argv);
}
