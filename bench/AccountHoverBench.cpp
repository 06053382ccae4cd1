// One hover move over the account list: the mouse goes from one value box to
// the next, so the window clears every hover mark (the command lights, the
// 300 box outlines back to black, the 100 edit-button highlights hidden) and
// outlines the box under the mouse. The repaint is forced at once: the one
// the move asks for (the frames that changed), and, as the worst case, the
// whole visible list.
//   build/bench/account_hover_bench       (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "accounts/AccountWindow.h"
#include "core/ui/MouseControls.h"
#include "support/GuiBench.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A move of the mouse onto the middle of `target`.
void moveOnto(QWidget* target)
{
    GuiBench::moveMouse(target, QPointF(target->width() / 2.0, target->height() / 2.0));
}

// The account window shown with the first run's records, and the value boxes
// of rows 2, 6 and 7 for the mouse to walk.
struct HoverScene
{
    HoverScene()
    {
        // Made once the data directory is set, so that it loads from there.
        useFreshData();
        window = std::make_unique<AccountWindow>(QPoint(100, 100));
        GuiBench::showSettled(*window);
        for (int row : {2, 6, 7})
            boxes += {window->T1(row), window->T2(row), window->T3(row)};
        window->list().PicB->repaint();
    }
    TextBox* nextBox()
    {
        next = (next + 1) % boxes.size();
        return boxes[next];
    }

    std::unique_ptr<AccountWindow> window;
    QList<TextBox*> boxes;
    qsizetype next = 0;
};

void BM_AccountListHoverMove(benchmark::State& state)
{
    HoverScene scene;
    for (auto _ : state) {
        moveOnto(scene.nextBox());
        // Paint what the move marked dirty, now.
        QCoreApplication::sendPostedEvents(scene.window.get(), QEvent::UpdateRequest);
    }
}
BENCHMARK(BM_AccountListHoverMove)->Unit(benchmark::kMicrosecond);

void BM_AccountListHoverMoveFullRepaint(benchmark::State& state)
{
    HoverScene scene;
    for (auto _ : state) {
        moveOnto(scene.nextBox());
        scene.window->list().PicB->repaint();
    }
}
BENCHMARK(BM_AccountListHoverMoveFullRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return GuiBench::run(argc, argv);
}
