/*
 * Tests UniqueBatch::draw, which gathers a batch of distinct texts and hands each one to a take
 * callback. Its texts come from a generator and, when the catalogue can count them, from the
 * JoinedTexts built out of chains of parts. The Outcome tells how the draw ended and how many
 * distinct texts were found, and a batch is passed on either whole or not at all.
 */
#include "core/UniqueBatch.h"

#include "core/RandomSource.h"
#include "support/QtPrint.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(UniqueBatch, NeverRepeatsAndCannotStall)
{
    // Six texts: "ab"+"c" and "a"+"bc" are one of them.
    const QList<JoinedTexts::Chain> chains{{{"ab", "a"}, {"c", "bc", "d"}}, {{"x"}}};
    const QSet<QString> all{"abc", "abbc", "abd", "ac", "ad", "x"};
    // Generators that draw from the program's random source, as the real ones do.
    const QStringList each{"abc", "ad", "x", "abbc", "abd", "ac"};
    // Draws one of the six texts through the program's own RandInt, not through the mt19937 given
    // to draw.
    const auto honest = [&] { return each[RandInt(6) - 1]; };
    const auto stuck = [] { return QStringLiteral("abc"); }; // a generator that keeps repeating itself
    struct Case
    {
        JoinedTexts::Limits limits;
        std::function<QString()> generate;
        int wanted;
        UniqueBatch::End end;
        quint64 found;
        const char* why;
    };
    // With no state bound JoinedTexts can count its texts exactly. A bound of one state leaves no
    // exact count, so draw has only the generator to rely on.
    const JoinedTexts::Limits exact{.joinUpTo = 0};
    const JoinedTexts::Limits bound{.joinUpTo = 0, .states = 1};
    using End = UniqueBatch::End;
    const Case cases[] = {
        {exact, honest, 3, End::Given, 6, "far from the total: the generator's own draws"},
        {exact, stuck, 3, End::Given, 6, "the draws keep repeating: the rest drawn evenly among the texts"},
        {exact, stuck, 6, End::Given, 6, "exactly the total: every text, in random order"},
        {exact, honest, 4, End::Given, 6, "more than half: taken by number"},
        {exact, honest, 7, End::Short, 6, "more than the total: nothing"},
        {bound, honest, 5, End::Given, 5, "no exact count: the generator alone, its draws made twice alike"},
        {bound, stuck, 3, End::Short, 1, "no exact count and a stuck generator: nothing, and what was found"},
    };
    for (const Case& c : cases) {
        const JoinedTexts texts(chains, c.limits);
        // A fixed seed makes every case repeatable.
        std::mt19937_64 random(3);
        QStringList batch;
        const UniqueBatch::Outcome outcome =
            UniqueBatch::draw(c.wanted, c.generate, texts, random, [&](const QString& text) {
                batch.append(text);
                return true;
            });
        EXPECT_EQ(outcome.end, c.end) << c.why;
        EXPECT_EQ(outcome.found, c.found) << c.why;
        // All of the batch or none of it.
        EXPECT_EQ(batch.size(), c.end == End::Given ? c.wanted : 0) << c.why;
        const QSet<QString> distinct(batch.begin(), batch.end());
        EXPECT_EQ(distinct.size(), batch.size()) << c.why;
        // Every text taken must be one of the six that the chains can join.
        EXPECT_TRUE(all.contains(distinct)) << c.why;
    }
}

TEST(UniqueBatch, StopsWhenItsTextsCannotBeTaken)
{
    // Nine texts, a letter then a digit, and the generator below can draw any of them.
    const QList<JoinedTexts::Chain> chains{{{"a", "b", "c"}, {"1", "2", "3"}}};
    int taken = 0;
    for (const JoinedTexts::Limits limits :
         {JoinedTexts::Limits{.joinUpTo = 0}, JoinedTexts::Limits{.joinUpTo = 0, .states = 1}}) {
        for (const int wanted : {3, 9}) {
            const JoinedTexts texts(chains, limits);
            std::mt19937_64 random(5);
            taken = 0;
            const auto outcome = UniqueBatch::draw(
                wanted, [] { return QStringLiteral("abc").at(RandInt(3) - 1) + QString::number(RandInt(3)); },
                texts, random, [&](const QString&) { return ++taken < 2; });
            EXPECT_EQ(outcome.end, UniqueBatch::End::Stopped) << wanted << texts.exact();
            EXPECT_EQ(taken, 2);
        }
    }
}
