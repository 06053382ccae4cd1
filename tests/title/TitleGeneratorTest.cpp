/*
 * Tests TitleGenerator::generate on 61-entry box lists built by titleBoxes, where box 0 is the
 * tag's name, boxes 1 to 30 are set A's three groups of ten and 31 to 60 are set B's. Fixed cases
 * must give the same title on every draw. Tallies of many draws check that the two sets and the
 * variants of a group come out evenly, and that every combination appears. No random state is set
 * here, so the statistical checks allow wide tolerances.
 */
#include "title/TitleGenerator.h"

#include "core/SharedState.h"
#include "support/TempDataDir.h"
#include "title/TitleBoxes.h"

#include <QSet>
#include <gtest/gtest.h>
#include <map>

namespace {

// Draws `runs` titles from the same boxes and counts each distinct text. The map's size is the
// number of different titles seen, and an empty title is counted under the empty string.
std::map<QString, int> tally(const QStringList& lbt, int runs)
{
    std::map<QString, int> seen;
    for (int i = 0; i < runs; ++i)
        ++seen[TitleGenerator::generate(lbt)];
    return seen;
}

} // namespace

TEST(TitleGenerator, FixedOutcomes)
{
    struct Case
    {
        QStringList lbt;
        QString title;
        const char* why;
    };
    const Case cases[] = {
        {titleBoxes({}), QString(), "all slots empty"},
        {titleBoxes({{0, u"名字"}}), QString(), "the name takes no part"},
        {titleBoxes({{1, u"甲"}, {11, u"乙"}, {21, u"丙"}}), QStringLiteral("甲乙丙"),
         "one variant per group, no separators"},
        {titleBoxes({{5, u"甲"}, {29, u"丙"}}), QStringLiteral("甲丙"), "an empty group contributes nothing"},
        {titleBoxes({{31, u"B1"}, {52, u"B3"}}), QStringLiteral("B1B3"), "only set B in use"},
        {titleBoxes({{4, u"   "}}), QString(), "a box of spaces puts set A in use but is no candidate"},
        {titleBoxes({{4, u"   "}, {31, u"B"}}), QString(), "set A chosen half of the time gives nothing"},
        {titleBoxes({{1, u" 甲 "}}), QStringLiteral(" 甲 "), "a candidate keeps its spaces"},
        {titleBoxes({{1, u"一二三四五六七八九十一二三四五六七八九十超长"}}),
         QStringLiteral("一二三四五六七八九十一二三四五六七八九十超长"), "taken in full, past 20 characters"},
        {titleBoxes({{1, u"                    x"}}), QString(), "tested on the 20-character slot only"},
    };
    for (const Case& c : cases) {
        // Each case is drawn twenty times, so a case whose result varied between draws would
        // almost surely show a second result.
        for (int run = 0; run < 20; ++run) {
            const QString t = TitleGenerator::generate(c.lbt);
            // A set A of only spaces beside set B has no single outcome: each draw gives either
            // the empty title or "B". That case is picked out by its why text and checked against
            // both.
            if (QString(c.why).contains(QStringLiteral("half of the time")))
                EXPECT_TRUE(t.isEmpty() || t == QStringLiteral("B")) << c.why;
            else
                EXPECT_EQ(t, c.title) << c.why;
        }
    }
}

TEST(TitleGenerator, SetsAreChosenEvenly)
{
    // With one variant in each set, only the choice of set varies, so 20000 draws split about
    // 10000 each. One standard deviation is sqrt(20000 × 0.5 × 0.5) ≈ 71, so 500 allows about
    // seven.
    const auto seen = tally(titleBoxes({{1, u"A"}, {31, u"B"}}), 20000);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen.at(QStringLiteral("A")), 10000, 500);
    EXPECT_NEAR(seen.at(QStringLiteral("B")), 10000, 500);

    // A set A with no candidate still takes its half of the draws, and gives the empty title each
    // time.
    const auto half = tally(titleBoxes({{4, u"   "}, {31, u"B"}}), 20000);
    EXPECT_NEAR(half.at(QString()), 10000, 500);
}

TEST(TitleGenerator, VariantsAreDrawnEvenlyAndGapsDoNotWeigh)
{
    // Group 1 holds variants in boxes 1, 3, 7 and 10, with empty boxes between them. Each variant
    // must come out near a quarter of 40000, which shows that an empty box adds no weight to its
    // neighbours.
    const auto seen = tally(titleBoxes({{1, u"a"}, {3, u"b"}, {7, u"c"}, {10, u"d"}}), 40000);
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& [title, count] : seen)
        EXPECT_NEAR(count, 10000, 600) << title.toStdString();
}

TEST(TitleGenerator, EveryCombinationOccurs)
{
    // Two variants in each of set A's groups give 2 × 2 × 2 = 8 titles, each with chance 1/8 per
    // draw. One would go missing from 4000 draws with chance about (7/8)^4000, so fewer than eight
    // points to the groups not being drawn independently.
    const auto seen =
        tally(titleBoxes({{1, u"a"}, {2, u"b"}, {11, u"c"}, {12, u"d"}, {21, u"e"}, {22, u"f"}}), 4000);
    EXPECT_EQ(seen.size(), 8u);
}
