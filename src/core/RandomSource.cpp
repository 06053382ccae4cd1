/*
 * Builds draws on the one random source: an integer from 1 to n, or a standard engine seeded from
 * four fresh 24-bit draws.
 */
#include "core/RandomSource.h"

#include <QRandomGenerator>
#include <chrono>
#include <cmath>

RandomSource RandomSource::s_instance;

RandomSource::RandomSource() : m_state(QRandomGenerator::system()->generate64()) {}

std::int64_t RandomSource::fineNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int RandInt(int n)
{
    RandomReseed();
    const float r = RandomNext();
    // r lies in [0, 1 - 2^-24], so the floor gives 1 to n; n = 6 and r = 0.5 give floor(4.0) = 4.
    return static_cast<int>(std::floor(static_cast<double>(r) * n + 1.0));
}

std::mt19937_64 RandomEngine()
{
    RandomReseed();
    RandomSource& source = RandomSource::instance();
    std::seed_seq seed{source.nextBits(), source.nextBits(), source.nextBits(), source.nextBits()};
    return std::mt19937_64(seed);
}
