// What one keystroke costs in the editors with their figures' line: a box's
// text changes (its marks are checked), then the line counts the tag's titles
// or articles and repaints, as when the gathering timer ticks. On sample tag
// 1, and in the article editor also on forty sentences of short wordings that
// overlap everywhere, the slowest material the figures know of.
//   build-rel/bench/editor_figures_bench
#include "article/ArticleEditor.h"
#include "core/SharedState.h"
#include "core/ui/MouseControls.h"
#include "support/GuiBench.h"
#include "support/OverlappingSentences.h"
#include "title/TitleEditor.h"

#include <benchmark/benchmark.h>

namespace {

void useSampleData()
{
    useFreshData();
}

// Types into `box` and lets the figures follow, alternating between two texts.
template <class Editor> void keystrokes(benchmark::State& state, Editor& editor, TextBox* box)
{
    const QString texts[2] = {box->text() + QStringLiteral("新"), box->text()};
    int i = 0;
    for (auto _ : state) {
        box->setText(texts[i]);
        editor.figures()->timer()->tick();
        editor.figures()->repaint();
        i = 1 - i;
    }
    state.SetLabel(editor.figures()->text().toStdString());
}

void BM_TitleKeystroke(benchmark::State& state)
{
    useSampleData();
    TitleEditor editor;
    editor.show();
    keystrokes(state, editor, editor.LBT(4));
}
BENCHMARK(BM_TitleKeystroke)->Unit(benchmark::kMicrosecond);

void BM_ArticleKeystroke(benchmark::State& state)
{
    useSampleData();
    ArticleEditor editor;
    editor.show();
    keystrokes(state, editor, editor.Lwz(20));
}
BENCHMARK(BM_ArticleKeystroke)->Unit(benchmark::kMicrosecond);

void BM_ArticleKeystrokeOverlapping(benchmark::State& state)
{
    useSampleData();
    ArticleEditor editor;
    editor.show();
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 3; ++j)
            editor.Lwz(i + 1 + 40 * j)->setText(QString::fromLatin1(OverlappingSentences[i][j]));
    keystrokes(state, editor, editor.Lwz(120));
}
BENCHMARK(BM_ArticleKeystrokeOverlapping)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return GuiBench::run(argc, argv);
}
