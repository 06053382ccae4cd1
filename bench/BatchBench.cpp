// Batch generation and the per-tag figures: 10,000 different articles from
// tag 1, 1,000 articles of tag 1 sharing at most 65 percent of their
// sentences, and the figures of each sample tag as the editors recompute them
// on every keystroke. Each batch includes working out the tag's figures, as
// the command-line tool does.
//   build-rel/bench/batch_bench
#include "SampleBoxes.h"
#include "article/ArticleGenerator.h"
#include "article/ArticleStats.h"
#include "article/ArticleStore.h"
#include "article/SharedLimitSearch.h"
#include "core/RandomSource.h"
#include "core/SharedState.h"
#include "core/UniqueBatch.h"
#include "title/TitleStats.h"
#include "title/TitleStore.h"

#include <benchmark/benchmark.h>

namespace {

void BM_UniqueArticles(benchmark::State& state)
{
    const QStringList lwz = sampleBoxes<ArticleStore>(1);
    const int wanted = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const ArticleStats stats(lwz);
        std::mt19937_64 random = RandomEngine();
        qint64 bytes = 0;
        const UniqueBatch::Outcome outcome = UniqueBatch::draw(
            wanted, [&] { return ArticleGenerator::generate(lwz); }, stats.texts(), random,
            [&](const QString& article) {
                bytes += article.size();
                return true;
            });
        if (outcome.end != UniqueBatch::End::Given)
            state.SkipWithError("short batch");
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * wanted);
}
BENCHMARK(BM_UniqueArticles)->Arg(10000)->ArgName("count")->Unit(benchmark::kMillisecond);

void BM_MaxSharedArticles(benchmark::State& state)
{
    const QStringList lwz = sampleBoxes<ArticleStore>(1);
    const int percent = static_cast<int>(state.range(0));
    const int wanted = static_cast<int>(state.range(1));
    std::size_t found = 0;
    for (auto _ : state) {
        const ArticleStats stats(lwz);
        std::vector<int> alphabet;
        for (const QStringList& w : stats.wordings())
            alphabet.push_back(static_cast<int>(w.size()));
        std::mt19937_64 random = RandomEngine();
        const auto join = [&](const SharedLimitSearch::Word& word) {
            QString article;
            for (qsizetype i = 0; i < stats.wordings().size(); ++i)
                article += stats.wordings()[i][word[i]];
            return article;
        };
        const auto words =
            SharedLimitSearch(alphabet, percent * stats.usedSentences() / 100).find(wanted, random, join);
        QStringList batch;
        for (const auto& word : words)
            batch.append(join(word));
        found = words.size();
        benchmark::DoNotOptimize(batch);
    }
    state.counters["found"] = static_cast<double>(found);
}
// 65 %: the goal. 50 %: a request past what the search finds, so it runs to its work limit.
BENCHMARK(BM_MaxSharedArticles)
    ->Args({65, 1000})
    ->Args({50, 1000})
    ->ArgNames({"percent", "count"})
    ->Unit(benchmark::kMillisecond);

void BM_Stats(benchmark::State& state)
{
    const int tag = static_cast<int>(state.range(0));
    const QStringList lbt = sampleBoxes<TitleStore>(tag);
    const QStringList lwz = sampleBoxes<ArticleStore>(tag);
    for (auto _ : state) {
        const TitleStats titles(lbt);
        const ArticleStats articles(lwz);
        benchmark::DoNotOptimize(titles.line());
        benchmark::DoNotOptimize(articles.line());
    }
}
BENCHMARK(BM_Stats)->DenseRange(1, 4)->ArgName("tag")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
