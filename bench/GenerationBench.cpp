// Generation speed: titles and articles from the sample tags, each a fresh
// draw with its own re-seeds, and the percent-encoder's throughput.
//   build/bench/generation_bench
#include "SampleBoxes.h"
#include "article/ArticleGenerator.h"
#include "article/ArticleStore.h"
#include "core/SharedState.h"
#include "search/UrlEncoder.h"
#include "title/TitleGenerator.h"
#include "title/TitleStore.h"

#include <benchmark/benchmark.h>

namespace {

// range(0) is the tag, 1 to 3. The boxes are loaded once, outside the timed loop.
void BM_Title(benchmark::State& state)
{
    const QStringList lbt = sampleBoxes<TitleStore>(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TitleGenerator::generate(lbt));
    // One title per iteration, so items per second means titles per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Title)->DenseRange(1, 3)->ArgName("tag");

void BM_Article(benchmark::State& state)
{
    const QStringList lwz = sampleBoxes<ArticleStore>(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ArticleGenerator::generate(lwz));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Article)->DenseRange(1, 3)->ArgName("tag");

void BM_GBKEncodeURI(benchmark::State& state)
{
    // Argument 0 picks the ASCII text and 1 picks the Chinese text.
    const QString text = state.range(0) == 0 ? QStringLiteral("classified ads 2026")
                                             : QStringLiteral("丽江古城客栈特价预订化妆品批发");
    qint64 bytes = 0;
    for (auto _ : state) {
        const QString encoded = percentEncodeGbk(text);
        // Divides by three, the length of one %XX escape. The 15 Chinese characters are two GBK
        // bytes each, so they give 90 characters, counted as 30 bytes.
        bytes += encoded.size() / 3;
        benchmark::DoNotOptimize(encoded);
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GBKEncodeURI)->Arg(0)->Arg(1)->ArgName("chinese");

} // namespace

BENCHMARK_MAIN();
