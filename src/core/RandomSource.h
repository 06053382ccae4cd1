#pragma once

#include <cstdint>

// The program's one random source. Its state is seeded once from the
// operating system's entropy; every re-seed mixes a nanosecond clock reading
// into the current state instead of restarting from it, so two re-seeds within
// one clock reading still lead to different draws.
class RandomSource
{
public:
    using ClockFn = std::int64_t (*)();

    static RandomSource& instance();

    void reseed();
    float next(); // 0 <= r < 1, single precision

    // Test seams: a fixed clock, or a fixed state for repeatable draws.
    void setClock(ClockFn clock) { m_clock = clock ? clock : &steadyNanoseconds; }
    void setState(std::uint64_t state) { m_state = state; }

    static std::int64_t steadyNanoseconds();

private:
    RandomSource();
    std::uint64_t m_state;
    ClockFn m_clock = &steadyNanoseconds;
};

void RandomReseed();
float RandomNext();
// An integer from 1 to n (n >= 1), drawn right after its own re-seed.
int RandInt(int n);
