#pragma once

#include <cstdint>
#include <ctime>
#include <random>

// The program's one random source. Its state is seeded once from the
// operating system's entropy; every re-seed mixes a clock reading into the
// current state instead of restarting from it, so two re-seeds within one
// clock reading still lead to different draws. The clock is the system's
// coarse monotonic clock (a few milliseconds per step): the generators re-seed
// before every draw, tens of times per article, and a fine clock reading would
// cost more than the rest of the draw.
class RandomSource
{
public:
    using ClockFn = std::int64_t (*)();

    static RandomSource& instance() { return s_instance; }

    void reseed()
    {
        const std::int64_t reading = m_clock ? m_clock() : steadyNanoseconds();
        // An odd multiplier spreads the reading over the word and keeps
        // distinct readings distinct; mix64 of the state does the rest.
        m_state = mix64(m_state ^ (static_cast<std::uint64_t>(reading) * Golden));
    }
    // 24 random bits: the draw r = bits / 2^24, exact in single precision.
    std::uint32_t nextBits()
    {
        m_state += Golden;
        return static_cast<std::uint32_t>(mix64(m_state) >> 40);
    }
    float next() { return static_cast<float>(nextBits()) * (1.0f / 16777216.0f); }

    // Test seams: a fixed clock, or a fixed state for repeatable draws. A
    // batch that must make the same draws twice uses them too.
    void setClock(ClockFn clock) { m_clock = clock; }
    void setState(std::uint64_t state) { m_state = state; }
    ClockFn currentClock() const { return m_clock; }
    std::uint64_t currentState() const { return m_state; }

    // The default clock: monotonic nanoseconds, at the coarse clock's
    // resolution. Inline: it is read before every draw.
    static std::int64_t steadyNanoseconds()
    {
#ifdef CLOCK_MONOTONIC_COARSE
        // Read from memory the kernel keeps up to date: no counter read, no
        // fence, a few nanoseconds instead of some thirty.
        timespec now;
        if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
            return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
#endif
        return fineNanoseconds();
    }

private:
    RandomSource();

    // The steady clock at its own resolution, where no coarse clock exists.
    static std::int64_t fineNanoseconds();

    // splitmix64 finaliser: bijective, so distinct inputs give distinct states.
    static std::uint64_t mix64(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    static constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15ULL;

    static RandomSource s_instance;
    std::uint64_t m_state;
    ClockFn m_clock = nullptr; // nullptr: the default clock, called directly
};

inline void RandomReseed()
{
    RandomSource::instance().reseed();
}

inline float RandomNext()
{
    return RandomSource::instance().next();
}

// An integer from 1 to n (n >= 1), drawn right after its own re-seed.
int RandInt(int n);

// A standard engine seeded from the program's random source (after a
// re-seed), for the batch searches that need many draws and whole 64-bit
// numbers; the random source's test seams make it repeatable too.
std::mt19937_64 RandomEngine();
