#include "core/RandomSource.h"

#include <QRandomGenerator>
#include <chrono>
#include <cmath>

namespace {

// splitmix64 finaliser: a bijective mix, so distinct inputs give distinct states.
inline std::uint64_t mix64(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15ULL;

} // namespace

RandomSource::RandomSource() : m_state(QRandomGenerator::system()->generate64()) {}

RandomSource& RandomSource::instance()
{
    static RandomSource source;
    return source;
}

std::int64_t RandomSource::steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void RandomSource::reseed()
{
    // The state has moved on since the last re-seed (every draw advances it),
    // so the same clock reading mixed in twice never yields the same state.
    m_state = mix64(m_state ^ mix64(static_cast<std::uint64_t>(m_clock()) + Golden));
}

float RandomSource::next()
{
    m_state += Golden;
    const std::uint64_t bits = mix64(m_state) >> 40; // 24 bits: exact in a float
    return static_cast<float>(bits) * (1.0f / 16777216.0f);
}

void RandomReseed()
{
    RandomSource::instance().reseed();
}

float RandomNext()
{
    return RandomSource::instance().next();
}

int RandInt(int n)
{
    RandomReseed();
    const float r = RandomNext();
    return static_cast<int>(std::floor(static_cast<double>(r) * n + 1.0));
}
