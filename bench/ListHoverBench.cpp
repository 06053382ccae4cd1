// One mouse move over a row of the link and keyword windows, repaint included:
// the move clears every hover mark of the window (Off_mk: 100 black frames,
// every row light) and marks the row under the mouse. Goal: under 1 ms.
//   QT_QPA_PLATFORM=offscreen build/bench/list_hover_bench
#include "core/SharedState.h"
#include "core/ui/Controls.h"
#include "links/blW.h"
#include "search/blS.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Moves the mouse over `control` and lets the window repaint what changed.
void hover(QWidget* control)
{
    const QPointF at(4, 4);
    QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(control, &move);
    QApplication::processEvents();
}

template <class Window> std::unique_ptr<Window> shownWindow()
{
    static QTemporaryDir dir;
    InitGlobals(dir.filePath(QStringLiteral("MorrowleafData")));
    auto window = std::make_unique<Window>(QPoint(100, 100));
    window->show();
    QApplication::processEvents();
    return window;
}

void LinkNameHover(benchmark::State& state)
{
    const auto window = shownWindow<blW>();
    int row = 1;
    for (auto _ : state) {
        hover(window->Lian(row));
        row = row % 28 + 1; // the rows in sight at scroll value 0
    }
}
BENCHMARK(LinkNameHover)->Unit(benchmark::kMicrosecond);

void KeywordEngineHover(benchmark::State& state)
{
    const auto window = shownWindow<blS>();
    int row = 1;
    for (auto _ : state) {
        hover(row % 2 ? window->An2(row) : window->An3(row));
        row = row % 28 + 1;
    }
}
BENCHMARK(KeywordEngineHover)->Unit(benchmark::kMicrosecond);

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
