#include "core/TextDigestSet.h"

#include <algorithm>
#include <cstring>

namespace {

// The 128-bit product of two words folded to 64 bits: every bit of either
// word moves many of the result's.
inline std::uint64_t fold(std::uint64_t a, std::uint64_t b)
{
#ifdef __SIZEOF_INT128__
    __extension__ using Product = unsigned __int128;
    const Product p = Product(a) * b;
    return std::uint64_t(p) ^ std::uint64_t(p >> 64);
#else
    // From 32-bit halves, where the compiler has no 128-bit type.
    const std::uint64_t aLow = a & 0xFFFFFFFF, aHigh = a >> 32, bLow = b & 0xFFFFFFFF, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFF) + (highLow & 0xFFFFFFFF);
    const std::uint64_t low = (middle << 32) | (lowLow & 0xFFFFFFFF);
    const std::uint64_t high = aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
    return low ^ high;
#endif
}

inline std::uint64_t word(const char* bytes)
{
    std::uint64_t w;
    std::memcpy(&w, bytes, sizeof w);
    return w;
}

// Odd constants with their bits spread evenly, one per use.
constexpr std::uint64_t Key[] = {0x9E3779B97F4A7C15ULL, 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL,
                                 0xD6E8FEB86659FD93ULL, 0xA0761D6478BD642FULL, 0xE7037ED1A0B428DBULL};

} // namespace

TextDigestSet::TextDigestSet(std::size_t capacity)
    // Linear probing stays short while at most three quarters of the slots are taken.
    : m_slots(capacity + capacity / 3 + 1), m_capacity(capacity)
{}

// Two chains over the text's UTF-16 bytes, 16 at a time, each word of a
// block feeding both chains in a different place.
TextDigestSet::Digest TextDigestSet::digestOf(QStringView text)
{
    const char* bytes = reinterpret_cast<const char*>(text.utf16());
    const std::size_t size = std::size_t(text.size()) * 2;
    std::uint64_t high = Key[0];
    std::uint64_t low = Key[1];
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const std::uint64_t a = word(bytes + i);
        const std::uint64_t b = word(bytes + i + 8);
        high = fold(high ^ a, Key[2] ^ b);
        low = fold(low ^ b, Key[3] ^ a);
    }
    std::uint64_t rest[2] = {0, 0};
    if (size > i)
        std::memcpy(rest, bytes + i, size - i); // an empty text may have no buffer at all
    high = fold(high ^ rest[0], Key[2] ^ rest[1]);
    low = fold(low ^ rest[1], Key[3] ^ rest[0]);
    Digest d{fold(high ^ size, Key[4]), fold(low ^ size, Key[5])};
    if (d.high == 0 && d.low == 0)
        d.low = 1; // 0 marks an empty slot
    return d;
}

bool TextDigestSet::insert(QStringView text)
{
    const Digest d = digestOf(text);
    std::size_t i = static_cast<std::size_t>(d.high % m_slots.size());
    while (m_slots[i].high != 0 || m_slots[i].low != 0) {
        if (m_slots[i].high == d.high && m_slots[i].low == d.low)
            return false;
        if (++i == m_slots.size())
            i = 0;
    }
    if (m_size < m_capacity) {
        m_slots[i] = d;
        ++m_size;
    }
    return true;
}

void TextDigestSet::clear()
{
    std::fill(m_slots.begin(), m_slots.end(), Digest{});
    m_size = 0;
}
