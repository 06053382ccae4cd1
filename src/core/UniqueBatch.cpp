#include "core/UniqueBatch.h"

#include "core/RandomSource.h"
#include "core/TextDigestSet.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The generator's draws made twice alike: the random source starts both
// times from the same state, and a counter stands in for its clock (each
// re-seed still mixes a new reading into the state).
class RepeatableDraws
{
public:
    RepeatableDraws()
        : m_clock(RandomSource::instance().currentClock()), m_state(RandomSource::instance().currentState())
    {
        RandomSource::instance().setClock(&tick);
        restart();
    }
    ~RepeatableDraws() { RandomSource::instance().setClock(m_clock); }
    RepeatableDraws(const RepeatableDraws&) = delete;
    RepeatableDraws& operator=(const RepeatableDraws&) = delete;

    void restart()
    {
        s_ticks = 0;
        RandomSource::instance().setState(m_state);
    }

private:
    static std::int64_t tick() { return ++s_ticks; }

    static inline std::int64_t s_ticks = 0;
    RandomSource::ClockFn m_clock;
    std::uint64_t m_state;
};

// Draws with the generator up to `draws` times, each new text to `take`,
// until `wanted` are found; returns how many were.
template <typename Take>
qint64 drawNew(qint64 wanted, qint64 draws, const std::function<QString()>& generate, TextDigestSet& seen,
               const Take& take, const UniqueBatch::Skip& skip)
{
    for (qint64 i = 0; i < draws && qint64(seen.size()) < wanted; ++i) {
        const QString text = generate();
        if (skip && skip(text))
            continue;
        if (seen.insert(text) && !take(text))
            break;
    }
    return qint64(seen.size());
}

} // namespace

UniqueBatch::Outcome UniqueBatch::draw(int wanted, const std::function<QString()>& generate,
                                       const JoinedTexts& texts, std::mt19937_64& random, const Take& take,
                                       const Skip& skip)
{
    if (wanted <= 0)
        return {End::Given, texts.count()};
    const quint64 goal = static_cast<quint64>(wanted);
    bool stopped = false;
    const auto give = [&](const QString& text) {
        stopped = !take(text);
        return !stopped;
    };

    if (texts.exact()) {
        if (goal > texts.count())
            return {End::Short, texts.count()};
        if (2 * goal > texts.count()) {
            // Fewer than 2^32 texts: a random `wanted` of their numbers, in random order.
            std::vector<quint32> numbers(texts.count());
            std::iota(numbers.begin(), numbers.end(), quint32(0));
            for (quint64 i = 0; i < goal; ++i) {
                const auto j = std::uniform_int_distribution<quint64>(i, numbers.size() - 1)(random);
                std::swap(numbers[i], numbers[j]);
                if (!give(texts.at(numbers[i])))
                    return {End::Stopped, texts.count()};
            }
            return {End::Given, texts.count()};
        }
        TextDigestSet seen(goal);
        drawNew(wanted, 4 * qint64(wanted) + 100, generate, seen, give, skip);
        while (!stopped && seen.size() < goal) {
            const QString text = texts.sample(random);
            if ((!skip || !skip(text)) && seen.insert(text))
                give(text);
        }
        return {stopped ? End::Stopped : End::Given, texts.count()};
    }

    const qint64 draws = 64 * qint64(wanted) + 10000;
    TextDigestSet seen(goal);
    RepeatableDraws repeatable;
    const qint64 found = drawNew(
        wanted, draws, generate, seen, [](const QString&) { return true; }, skip);
    if (found < wanted)
        return {End::Short, quint64(found)};
    seen.clear();
    repeatable.restart();
    drawNew(wanted, draws, generate, seen, give, skip);
    return {stopped ? End::Stopped : End::Given, goal};
}
