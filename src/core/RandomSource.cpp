#include "core/RandomSource.h"

#include <QRandomGenerator>
#include <chrono>
#include <cmath>
#include <ctime>

RandomSource RandomSource::s_instance;

RandomSource::RandomSource() : m_state(QRandomGenerator::system()->generate64()) {}

std::int64_t RandomSource::steadyNanoseconds()
{
#ifdef CLOCK_MONOTONIC_COARSE
    // Read from memory the kernel keeps up to date: no counter read, no
    // fence, a few nanoseconds instead of some thirty.
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
        return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
#endif
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int RandInt(int n)
{
    RandomReseed();
    const float r = RandomNext();
    return static_cast<int>(std::floor(static_cast<double>(r) * n + 1.0));
}

std::mt19937_64 RandomEngine()
{
    RandomReseed();
    RandomSource& source = RandomSource::instance();
    std::seed_seq seed{source.nextBits(), source.nextBits(), source.nextBits(), source.nextBits()};
    return std::mt19937_64(seed);
}
