#include "core/SharedState.h"
#include "title/TitleGenerator.h"
#include "title/TitleStore.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Loads sample tag `tag` from a fresh store, the way the program does.
QStringList titleBoxes(int tag)
{
    static QTemporaryDir dir;
    InitGlobals(dir.filePath(QStringLiteral("MorrowleafData")));
    TagIndex = tag;
    TitleStore store;
    (void)store.ShuTop();
    return store.boxes();
}

void BM_Title(benchmark::State& state)
{
    const QStringList lbt = titleBoxes(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TitleGenerator::BTKs(lbt));
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("titles");
}
BENCHMARK(BM_Title)->DenseRange(1, 3);

} // namespace

BENCHMARK_MAIN();
