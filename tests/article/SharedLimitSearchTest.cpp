/*
 * Checks SharedLimitSearch::find, which hands out words that pick one wording index per sentence.
 * Every word must stay inside its alphabet, any two words may agree in at most maxAgree sentences,
 * and the search should reach batch sizes known to exist. The helpers work in this order:
 * agreement counts shared positions, expectPromisesHeld applies both rules to every pair, and
 * repeated builds long alphabets. Further tests check that find drops words whose composed text
 * repeats, and that different random seeds give different batches.
 */
#include "article/SharedLimitSearch.h"

#include "support/QtPrint.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using Word = SharedLimitSearch::Word;

// Counts the positions at which the two words choose the same wording, reading as many positions
// as a has; for example (0,1,2) against (0,2,2) gives 2.
int agreement(const Word& a, const Word& b)
{
    int same = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        same += a[i] == b[i];
    return same;
}

// Every word fits its alphabet and every two agree on at most maxAgree sentences.
void expectPromisesHeld(const std::vector<Word>& words, const std::vector<int>& alphabet, int maxAgree,
                        const char* why)
{
    // Each pair is compared once, since b runs only below a, so n words cost n(n-1)/2 agreement
    // counts.
    for (std::size_t a = 0; a < words.size(); ++a) {
        ASSERT_EQ(words[a].size(), alphabet.size()) << why;
        for (std::size_t i = 0; i < alphabet.size(); ++i)
            ASSERT_LT(words[a][i], alphabet[i]) << why;
        for (std::size_t b = 0; b < a; ++b)
            ASSERT_LE(agreement(words[a], words[b]), maxAgree) << why << ": words " << b << " and " << a;
    }
}

// The result is n copies of size followed by tail: repeated(4, 3) is {3,3,3,3}, and repeated(18,
// 3, {2}) is eighteen 3s and then a 2, nineteen sentences in all.
std::vector<int> repeated(int n, int size, std::vector<int> tail = {})
{
    std::vector<int> alphabet(n, size);
    alphabet.insert(alphabet.end(), tail.begin(), tail.end());
    return alphabet;
}

} // namespace

TEST(SharedLimitSearch, HoldsTheLimitAndFindsTheLargestSmallBatches)
{
    struct Case
    {
        std::vector<int> alphabet;
        int maxAgree;
        int wanted;
        std::size_t atLeast; // the largest batch there is, where it is small enough to know
        const char* why;
    };
    // Worked case: with {3, 3} and maxAgree 1, two different words can share at most one position,
    // so all nine words pass. With {1, 1, 3} and maxAgree 1, every pair already shares the two
    // one-wording sentences (agreement 2), so only a single word fits.
    const Case cases[] = {
        {{3}, 0, 10, 3, "one sentence of three wordings: three articles"},
        {{3, 3}, 0, 10, 3, "no sentence in common: three at most"},
        {{3, 3}, 1, 20, 9, "any two different words"},
        {{2, 2, 2}, 0, 10, 2, "two wordings each: a word and its opposite"},
        {{1, 1, 3}, 1, 10, 1, "two fixed sentences already pass the limit"},
        {{1, 1, 3}, 2, 10, 3, "the fixed sentences use up the limit"},
        {{1, 1}, 2, 5, 1, "one word is all there is"},
        {repeated(4, 3), 1, 100, 9, "distance 3 over four ternary sentences: the tetracode"},
        {repeated(18, 3, {2}), 9, 1000, 200, "the guesthouse sample at 50 percent"},
        {repeated(18, 3, {2}), 12, 1000, 1000, "the guesthouse sample at 65 percent"},
    };
    for (const Case& c : cases) {
        // Every case starts from the same seed, so each run checks the same batches.
        std::mt19937_64 random(42);
        SharedLimitSearch search(c.alphabet, c.maxAgree);
        const std::vector<Word> words = search.find(c.wanted, random);
        expectPromisesHeld(words, c.alphabet, c.maxAgree, c.why);
        EXPECT_LE(words.size(), std::size_t(c.wanted)) << c.why;
        EXPECT_GE(words.size(), c.atLeast) << c.why;
    }
}

TEST(SharedLimitSearch, LeavesOutWordsWhoseTextRepeats)
{
    // Wordings "a"/"ab" then "bc"/"c": words (0,0) and (1,1) both read "abc".
    const QStringList first{QStringLiteral("a"), QStringLiteral("ab")};
    const QStringList second{QStringLiteral("bc"), QStringLiteral("c")};
    const auto textOf = [&](const Word& w) { return first[w[0]] + second[w[1]]; };
    // Several seeds are used so the repeated-text rule is seen to hold whatever order the search
    // tries words in.
    for (std::uint64_t seed = 0; seed < 5; ++seed) {
        std::mt19937_64 random(seed);
        SharedLimitSearch search({2, 2}, 1);
        const std::vector<Word> words = search.find(4, random, textOf);
        expectPromisesHeld(words, {2, 2}, 1, "two binary sentences");
        QSet<QString> texts;
        for (const Word& w : words)
            texts.insert(textOf(w));
        EXPECT_EQ(texts.size(), qsizetype(words.size()));
        // Of the four words, (0,0) and (1,1) both read "abc", so one of them goes. The other pairs
        // agree in at most one sentence, so three remain.
        EXPECT_EQ(words.size(), 3u); // abc, abbc, ac
    }
}

TEST(SharedLimitSearch, BatchesVary)
{
    // Two searches from different seeds do not hand out the same batch.
    const std::vector<int> alphabet = repeated(18, 3, {2});
    std::mt19937_64 one(1);
    std::mt19937_64 two(2);
    const auto a = SharedLimitSearch(alphabet, 12).find(50, one);
    const auto b = SharedLimitSearch(alphabet, 12).find(50, two);
    ASSERT_EQ(a.size(), 50u);
    ASSERT_EQ(b.size(), 50u);
    // Both the whole batches and their first words must differ, so the seed shapes the search from
    // its first pick.
    EXPECT_NE(a, b);
    EXPECT_NE(a.front(), b.front());
}
