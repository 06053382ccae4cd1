// The posting log with 100,000 postings in it: recording one more (one
// transaction, synced to disk when it returns) and looking up the mark of a
// text shown in the main window, posted before or not. Each should stay
// under a millisecond. The log lies in a fresh directory under $TMPDIR (or
// /tmp): set TMPDIR to measure another disk.
//   build-rel/bench/post_log_bench
#include "core/SharedState.h"
#include "postings/PostLog.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Postings = 100000;

// An article-sized text, different for every n.
QString articleText(int n)
{
    QString text;
    for (int s = 0; s < 40; ++s)
        text += QStringLiteral("第%1句，客栈位于古城中心，交通便利，欢迎入住。").arg(n * 40 + s);
    return text;
}

// One log of 100,000 postings for every benchmark of the run.
struct FilledLog
{
    QTemporaryDir root;
    QString dir = root.filePath(QStringLiteral("MorrowleafData"));
    std::unique_ptr<PostLog> log;

    FilledLog()
    {
        DataDir = dir;
        log = std::make_unique<PostLog>(dir);
        QList<Posting> postings;
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-60);
        for (int n = 0; n < Postings; ++n) {
            postings.append({start.addSecs(n * 50), 1 + n % 100, n % 2 ? PostKind::Article : PostKind::Title,
                             n % 2 ? articleText(n) : QStringLiteral("古城中心家庭客栈第%1号").arg(n)});
            if (postings.size() == 10000) {
                if (!log->recordAll(postings).isEmpty())
                    std::abort();
                postings.clear();
            }
        }
    }
};

FilledLog& filled()
{
    static FilledLog log;
    return log;
}

void BM_RecordOnePosting(benchmark::State& state)
{
    PostLog& log = *filled().log;
    int n = Postings;
    for (auto _ : state) {
        const QString problem = log.record(7, PostKind::Title, QStringLiteral("新的标题第%1号").arg(n++));
        if (!problem.isEmpty())
            state.SkipWithError(problem.toStdString().c_str());
    }
}
BENCHMARK(BM_RecordOnePosting)->Unit(benchmark::kMicrosecond)->UseRealTime();

// range(0): 1 a text posted before (an article in the middle of the log), 0 one never posted.
void BM_LookUpAMark(benchmark::State& state)
{
    PostLog& log = *filled().log;
    const QString text = state.range(0) ? articleText(Postings / 2 + 1) : articleText(Postings * 3);
    for (auto _ : state) {
        PostedMark mark;
        const QString problem = log.markOf(PostKind::Article, text, &mark);
        if (!problem.isEmpty() || (mark.times > 0) != (state.range(0) == 1))
            state.SkipWithError("wrong mark");
        benchmark::DoNotOptimize(mark);
    }
}
BENCHMARK(BM_LookUpAMark)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
