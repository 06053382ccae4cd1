#include "core/UniqueBatch.h"

#include "support/QtPrint.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(UniqueBatch, NeverRepeatsAndCannotStall)
{
    // Six texts: "ab"+"c" and "a"+"bc" are one of them.
    const QList<JoinedTexts::Chain> chains{{{"ab", "a"}, {"c", "bc", "d"}}, {{"x"}}};
    const QSet<QString> all{"abc", "abbc", "abd", "ac", "ad", "x"};
    int turn = 0;
    const QStringList cycle{"abc", "ad", "x", "abbc", "abd", "ac"};
    const auto honest = [&] { return cycle[turn++ % cycle.size()]; };
    const auto stuck = [] { return QStringLiteral("abc"); }; // a generator that keeps repeating itself
    struct Case
    {
        JoinedTexts::Limits limits;
        std::function<QString()> generate;
        int wanted;
        int expected; // the batch size
        const char* why;
    };
    const JoinedTexts::Limits exact{.joinUpTo = 0};
    const JoinedTexts::Limits bound{.joinUpTo = 0, .states = 1};
    const Case cases[] = {
        {exact, honest, 3, 3, "far from the total: the generator's own draws"},
        {exact, stuck, 3, 3, "the draws keep repeating: the rest drawn evenly among the texts"},
        {exact, stuck, 6, 6, "exactly the total: every text, shuffled"},
        {exact, honest, 4, 4, "more than half: listed and shuffled"},
        {bound, honest, 5, 5, "no exact count: the generator alone"},
        {bound, stuck, 3, 1, "no exact count and a stuck generator: the batch comes back short"},
    };
    for (const Case& c : cases) {
        const JoinedTexts texts(chains, c.limits);
        std::mt19937_64 random(3);
        const QStringList batch = UniqueBatch::draw(c.wanted, c.generate, texts, random);
        EXPECT_EQ(batch.size(), c.expected) << c.why;
        const QSet<QString> distinct(batch.begin(), batch.end());
        EXPECT_EQ(distinct.size(), batch.size()) << c.why;
        EXPECT_TRUE(all.contains(distinct)) << c.why;
    }
}
