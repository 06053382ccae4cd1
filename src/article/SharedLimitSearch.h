#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

// Words of choices, one wording number per used sentence, of which any two
// agree on at most `maxAgree` sentences: the batches of articles in which no
// two share more than a given part of their sentences.
//
// Two ways to find them, both bounded by a fixed amount of work (counted in
// visits of a word of the batch, never in time), so the same request finds as
// much on a busy machine as on an idle one:
// - one word at a time: a random word, repaired by min-conflicts moves (take
//   a word it is too close to and change one of the sentences they share, to
//   the wording that leaves the least excess over the limit, now and then to a
//   random one). It is random among the acceptable words, so batches vary.
// - when that stalls short of the request: a ternary linear code over the
//   sentences with three wordings, its columns found by hill-climbing so that
//   every two code words differ enough, in a random coset with each
//   sentence's wordings shuffled; then grown one word at a time as above.
class SharedLimitSearch
{
public:
    using Word = std::vector<std::uint8_t>;

    // `alphabet[i]`: the number of different wordings of used sentence i, 1 to
    // 3; at most 64 sentences.
    SharedLimitSearch(std::vector<int> alphabet, int maxAgree);

    // Up to `wanted` words, every two agreeing on at most maxAgree sentences.
    // With `textOf`, a word whose text an earlier word of the result already
    // has is left out (but still kept apart from the later words): different
    // wordings can join to the same text.
    std::vector<Word> find(int wanted, std::mt19937_64& random,
                           const std::function<QString(const Word&)>& textOf = {});

    // The work one find() may do, in visits of a word of the batch.
    static constexpr std::int64_t WorkLimit = 150'000'000;

private:
    using Masks = std::array<std::uint64_t, 3>; // per wording, the sentences that take it

    void clear();
    void append(const std::uint8_t* symbols);
    bool grow(std::mt19937_64& random, std::vector<std::uint8_t>& word);
    bool seedWithCode(std::size_t toBeat, std::mt19937_64& random);
    Word fullWord(std::size_t index) const;

    std::vector<int> m_alphabet;
    std::vector<int> m_free; // the sentences with more than one wording
    int m_limit = 0;         // the most agreements allowed among the free sentences
    std::int64_t m_workLeft = 0;
    std::size_t m_count = 0;
    // Per free sentence, the wording number of each batch word: a move reads
    // one sentence across the whole batch.
    std::vector<std::vector<std::uint8_t>> m_columns;
    std::vector<Masks> m_masks;
};
