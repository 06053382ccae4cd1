#include "core/RandomPick.h"

#include "core/RandomSource.h"

#include <cmath>
#include <utility>

long long roundHalfEven(double value)
{
    const double down = std::floor(value);
    const double fraction = value - down;
    long long result = static_cast<long long>(down);
    if (fraction > 0.5 || (fraction == 0.5 && (result & 1) != 0))
        ++result;
    return result;
}

long long pickKey(std::uint32_t bits)
{
    const std::uint64_t scaled = static_cast<std::uint64_t>(bits) * 10000u;
    long long key = static_cast<long long>(scaled >> 24);
    const std::uint64_t rest = scaled & 0xFFFFFFu;
    if (rest > 0x800000u || (rest == 0x800000u && (key & 1) != 0))
        ++key;
    return key;
}

int RandomPick(int m)
{
    if (m <= 0)
        return 0;
    constexpr int MaxCandidates = 10;
    int number[MaxCandidates + 1];
    long long key[MaxCandidates + 1];
    const int count = m < MaxCandidates ? m : MaxCandidates;
    for (int i = 1; i <= count; ++i) {
        number[i] = i;
        RandomReseed();
        key[i] = pickKey(RandomSource::instance().nextBits());
    }
    for (int i = 1; i <= count; ++i) {
        for (int j = i + 1; j <= count; ++j) {
            if (key[j] < key[i]) {
                std::swap(key[i], key[j]);
                std::swap(number[i], number[j]);
            }
        }
    }
    return number[1];
}
