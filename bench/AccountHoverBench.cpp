// One hover move over the account list: the mouse goes from one value box to
// the next, so the window clears every hover mark (the command lights, the
// 300 box outlines back to black, the 100 edit-button highlights hidden),
// outlines the box under the mouse and repaints what changed. The repaint is
// forced, so the figure includes the painting the move causes.
//   QT_QPA_PLATFORM=offscreen build/bench/account_hover_bench
#include "accounts/blY.h"
#include "core/SharedState.h"
#include "core/ui/Controls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A move of the mouse onto `target`, delivered as the window system would.
void moveOnto(QWidget* target)
{
    const QPointF local(target->width() / 2.0, target->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

void BM_AccountListHoverMove(benchmark::State& state)
{
    QTemporaryDir dir;
    InitGlobals(dir.filePath(QStringLiteral("MorrowleafData")));
    blY window(QPoint(100, 100));
    window.show();
    QApplication::processEvents();
    // Rows 2, 6 and 7 hold the first run's records; walk their boxes in turn.
    QList<TextBox*> boxes;
    for (int row : {2, 6, 7})
        boxes += {window.T1(row), window.T2(row), window.T3(row)};
    QWidget* canvas = window.list().PicB;
    canvas->repaint();

    qsizetype next = 0;
    for (auto _ : state) {
        moveOnto(boxes[next]);
        canvas->repaint();
        next = (next + 1) % boxes.size();
    }
}
BENCHMARK(BM_AccountListHoverMove)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ControlStyle::installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
