#pragma once

#include <QStringView>
#include <cstdint>
#include <vector>

// The texts of a batch told apart by a 128-bit digest each, in place of the
// texts themselves: a set of a fixed capacity, made for the whole batch at
// once, so that a batch that would not fit fails before its first text.
// Equal texts always have equal digests; two different texts share one with
// a chance near 2^-128, and then the later one is taken for a repeat.
class TextDigestSet
{
public:
    // Room for `capacity` texts: 16 bytes per slot and a third more slots,
    // every one written now (so the memory is the process's before the batch
    // starts). Throws std::bad_alloc when there is not that much.
    explicit TextDigestSet(std::size_t capacity);

    // True when the text is new, and then it is added; never past capacity
    // (a new text when full is reported new and not added).
    bool insert(QStringView text);
    std::size_t size() const { return m_size; }
    void clear();

private:
    struct Digest
    {
        std::uint64_t high = 0;
        std::uint64_t low = 0; // 0 in both: an empty slot
    };
    static Digest digestOf(QStringView text);

    std::vector<Digest> m_slots;
    std::size_t m_capacity;
    std::size_t m_size = 0;
};
