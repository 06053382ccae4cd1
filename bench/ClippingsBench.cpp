// The clippings window's costs a user feels: one mouse move over a row (every
// row frame back to black, that row marked, the changed frames repainted) and one opening of the
// clipping editor (made anew, the clipping read from the file, shown and
// painted), each beside nothing else running.
//   QT_QPA_PLATFORM=offscreen bench/clippings_bench
#include "clippings/blF.h"
#include "clippings/blF_Edit.h"
#include "core/SharedState.h"
#include "core/ui/Controls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void moveOver(QWidget* control)
{
    const QPointF at(5, 5);
    QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(control, &move);
}

void BM_RowHover(benchmark::State& state)
{
    blF w(QPoint(100, 100));
    w.show();
    QApplication::processEvents();
    int row = 1;
    for (auto _ : state) {
        moveOver(w.TextWz(row));
        // The two frames that changed are repainted.
        QApplication::processEvents();
        row = row % 29 + 1; // the rows in view at scroll 0
    }
}
BENCHMARK(BM_RowHover)->Unit(benchmark::kMicrosecond);

void BM_OpenEditor(benchmark::State& state)
{
    blF w(QPoint(100, 100));
    w.show();
    QApplication::processEvents();
    ClipStore store;
    (void)store.ShuTop();
    ClipStyle style;
    store.ClipIndex() = 1;
    for (auto _ : state) {
        blF_Edit editor(store, style, w.pos());
        editor.show();
        editor.repaint();
    }
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ControlStyle::installFontSubstitutes();
    QTemporaryDir data;
    InitGlobals(data.path() + QStringLiteral("/MorrowleafData"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
