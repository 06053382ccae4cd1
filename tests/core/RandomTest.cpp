/*
 * Exercises the shared random source: draws stay in [0, 1), re-seeds keep moving the state even
 * when the clock reading never changes, RandInt and RandomPick spread evenly over 1..n, and
 * RandomPick's keys come from rounding a draw times 10000 half to even.
 */
#include "core/RandomPick.h"
#include "core/RandomSource.h"

#include <gtest/gtest.h>
#include <set>

namespace {

std::int64_t frozenClock()
{
    return 1234567890;
}

// Installs a clock that always returns the same reading and clears it again on destruction, so an
// early return from a failed assertion still restores it.
struct FrozenClock
{
    FrozenClock() { RandomSource::instance().setClock(&frozenClock); }
    ~FrozenClock() { RandomSource::instance().setClock(nullptr); }
};

} // namespace

TEST(Random, NextStaysInUnitInterval)
{
    for (int i = 0; i < 100000; ++i) {
        const float r = RandomNext();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

TEST(Random, ReseedsWithinOneClockReadingDoNotRepeat)
{
    FrozenClock frozen;
    std::set<float> draws;
    for (int i = 0; i < 10; ++i) {
        RandomReseed();
        draws.insert(RandomNext());
    }
    EXPECT_GT(draws.size(), 1u);
    // Two re-seeds in a row with the same reading also move the state.
    RandomReseed();
    const float a = RandomNext();
    RandomReseed();
    RandomReseed();
    EXPECT_NE(a, RandomNext());
}

TEST(Random, RandIntCoversItsRangeEvenly)
{
    FrozenClock frozen; // the re-seed rule alone must keep the draws apart
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(RandInt(1), 1);
    // Sized 11 so each value 1..10 indexes its own slot; slot 0 stays unused.
    int counts[11] = {};
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        const int v = RandInt(10);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 10);
        ++counts[v];
    }
    // Each value should come up about 10000 times, within 600.
    for (int v = 1; v <= 10; ++v)
        EXPECT_NEAR(counts[v], draws / 10, draws / 10 * 0.06) << "value " << v;
    int ones = 0;
    for (int i = 0; i < draws; ++i)
        ones += RandInt(2) == 1;
    EXPECT_NEAR(ones, draws / 2, draws * 0.02);
}

TEST(Random, RoundHalfEven)
{
    // Exact halves go to the even neighbour (0.5 to 0, 2.5 to 2); values just off a half round to
    // the nearest.
    const std::pair<double, long long> cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {2.4999, 2}, {2.5001, 3}, {9999.5, 10000}, {0.0, 0}, {10000.0, 10000},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(roundHalfEven(in), out) << in;
}

TEST(Random, IntegerKeyMatchesRoundingTheScaledDraw)
{
    // Checks all 2^24 bit patterns; bits / 2^24 is exactly the float such a draw gives, so the
    // largest pattern, about 9999.9994 after scaling, must key to 10000.
    for (std::uint32_t bits = 0; bits < (1u << 24); ++bits) {
        const float r = static_cast<float>(bits) * (1.0f / 16777216.0f);
        ASSERT_EQ(pickKey(bits), roundHalfEven(static_cast<double>(r) * 10000.0)) << bits;
    }
}

TEST(Random, PickIsUniformOverCandidates)
{
    EXPECT_EQ(RandomPick(0), 0);
    EXPECT_EQ(RandomPick(1), 1);
    const int draws = 60000;
    int counts[11] = {};
    for (int i = 0; i < draws; ++i)
        ++counts[RandomPick(6)];
    // Nothing may fall outside 1..6.
    EXPECT_EQ(counts[0] + counts[7] + counts[8] + counts[9] + counts[10], 0);
    for (int v = 1; v <= 6; ++v)
        EXPECT_NEAR(counts[v], draws / 6, draws / 6 * 0.06) << "candidate " << v;
}

TEST(Random, PickTakesFirstAmongEqualSmallestKeys)
{
    // Replays the same draws from the same state: the winner is the first
    // candidate holding the smallest key.
    FrozenClock frozen;
    for (int trial = 0; trial < 200; ++trial) {
        RandomSource::instance().setState(0x1234u + trial);
        const int winner = RandomPick(5);
        RandomSource::instance().setState(0x1234u + trial);
        long long keys[6];
        for (int i = 1; i <= 5; ++i) {
            RandomReseed();
            keys[i] = roundHalfEven(static_cast<double>(RandomNext()) * 10000.0);
        }
        // The strict comparison keeps the earlier candidate when keys tie.
        int expected = 1;
        for (int i = 2; i <= 5; ++i)
            if (keys[i] < keys[expected])
                expected = i;
        ASSERT_EQ(winner, expected) << "trial " << trial;
    }
}
