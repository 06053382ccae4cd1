#include "core/RandomPick.h"

#include "core/RandomSource.h"

#include <cmath>

long long roundHalfEven(double value)
{
    const double down = std::floor(value);
    const double fraction = value - down;
    long long result = static_cast<long long>(down);
    if (fraction > 0.5 || (fraction == 0.5 && (result & 1) != 0))
        ++result;
    return result;
}

namespace {

// round-half-even(bits / 2^24 * 10000) in integers; inline, as the pick draws
// tens of keys per article.
inline long long keyOf(std::uint32_t bits)
{
    const std::uint64_t scaled = static_cast<std::uint64_t>(bits) * 10000u;
    long long key = static_cast<long long>(scaled >> 24);
    const std::uint64_t rest = scaled & 0xFFFFFFu;
    if (rest > 0x800000u || (rest == 0x800000u && (key & 1) != 0))
        ++key;
    return key;
}

} // namespace

long long pickKey(std::uint32_t bits)
{
    return keyOf(bits);
}

int RandomPick(int m)
{
    if (m <= 0)
        return 0;
    constexpr int MaxCandidates = 10;
    const int count = m < MaxCandidates ? m : MaxCandidates;
    RandomSource& source = RandomSource::instance();
    // Only place 1 of the exchange sort is read. Its first pass (i = 1) leaves
    // there the smallest key, exchanging only on a strictly smaller one, so the
    // first candidate among equal smallest keys; the later passes never touch
    // place 1. Keeping the running smallest key gives the same winner.
    source.reseed();
    long long best = keyOf(source.nextBits());
    int winner = 1;
    for (int i = 2; i <= count; ++i) {
        source.reseed();
        const long long key = keyOf(source.nextBits());
        // Without a branch: which key is smaller is a coin toss the branch
        // predictor would lose half of the time.
        const bool smaller = key < best;
        winner = smaller ? i : winner;
        best = smaller ? key : best;
    }
    return winner;
}
