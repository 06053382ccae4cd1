// One mouse move over a row of the link and keyword windows, repaint included:
// the move clears every hover mark of the window (clearHoverMarks: 100 black frames,
// every row light) and marks the row under the mouse. Goal: under 1 ms.
//   build/bench/list_hover_bench       (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "links/LinkWindow.h"
#include "search/SearchWindow.h"
#include "support/GuiBench.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Moves the mouse over `control` and lets the window repaint what changed.
void hover(QWidget* control)
{
    GuiBench::moveMouse(control, QPointF(4, 4));
    QApplication::processEvents();
}

template <class Window> std::unique_ptr<Window> shownWindow()
{
    useFreshData();
    auto window = std::make_unique<Window>(QPoint(100, 100));
    GuiBench::showSettled(*window);
    return window;
}

void LinkNameHover(benchmark::State& state)
{
    const auto window = shownWindow<LinkWindow>();
    int row = 1;
    for (auto _ : state) {
        hover(window->Lian(row));
        row = row % 28 + 1; // the rows in sight at scroll value 0
    }
}
BENCHMARK(LinkNameHover)->Unit(benchmark::kMicrosecond);

void KeywordEngineHover(benchmark::State& state)
{
    const auto window = shownWindow<SearchWindow>();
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
    return GuiBench::run(argc, argv);
}
