/*
 * Checks TitleStats against the generator itself. For small tags, titles() and blank() must match
 * hand counts, and the texts it lists must equal the set seen over 3000 draws. A second test loads
 * the sample tags through a TitleStore in a fresh data directory, then checks each count and the
 * line shown for it.
 */
#include "title/TitleStats.h"

#include "core/SharedState.h"
#include "support/TempDataDir.h"
#include "title/TitleBoxes.h"
#include "title/TitleGenerator.h"
#include "title/TitleStore.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// What the generator really gives: on a tag of a few dozen titles, 3000
// draws meet each title (the rarest has a chance of 1/48 per draw).
QSet<QString> drawn(const QStringList& lbt)
{
    QSet<QString> seen;
    for (int i = 0; i < 3000; ++i)
        seen.insert(TitleGenerator::generate(lbt));
    return seen;
}

// Gathers every text that TitleStats enumerates through forEach into a set, so order and repeats
// do not matter when it is compared with drawn.
QSet<QString> listed(const TitleStats& stats)
{
    QSet<QString> all;
    stats.texts().forEach([&](const QString& t) { all.insert(t); });
    return all;
}

} // namespace

TEST(TitleStats, SmallTagsMatchWhatTheGeneratorGives)
{
    struct Case
    {
        QStringList lbt;
        quint64 titles;
        bool blank;
        const char* why;
    };
    // Counts are of distinct texts, not of combinations. With ab, a in group 1 and c, bc in group
    // 2, the four joins abc, abbc, ac and abc give 3. A set with no candidate adds the empty
    // title: spaces in set A beside B1x and B2x give 3.
    const Case cases[] = {
        {titleBoxes({}), 1, true, "no material: only the empty title"},
        {titleBoxes({{0, u"名字"}}), 1, true, "the name takes no part"},
        {titleBoxes({{1, u"甲"}, {2, u"乙"}, {11, u"丙"}, {25, u"丁"}, {27, u"戊"}}), 4, false,
         "2 x 1 x 2, gaps skipped"},
        {titleBoxes({{1, u"甲"}, {11, u"乙"}, {31, u"甲乙"}}), 1, false, "both sets give the same text"},
        {titleBoxes({{31, u"B1"}, {41, u"x"}, {42, u"y"}}), 2, false, "set A empty: set B alone"},
        {titleBoxes({{1, u"ab"}, {2, u"a"}, {11, u"c"}, {12, u"bc"}}), 3, false, "ab+c and a+bc join alike"},
        {titleBoxes({{1, u"甲"}, {2, u"甲"}, {3, u"乙"}}), 2, false, "equal variants count once"},
        {titleBoxes({{4, u"   "}, {31, u"B1"}, {32, u"B2"}, {41, u"x"}}), 3, false,
         "a box of spaces puts set A in use with no candidate: the empty title too"},
        {titleBoxes({{4, u"   "}}), 1, true, "only spaces: set A in use, empty title"},
        {titleBoxes({{1, u"                    x"}, {31, u"B"}}), 2, false,
         "spaces filling the 20-character slot: no candidate, set A gives the empty title"},
        {titleBoxes({{1, u" 甲 "}, {2, u"甲"}}), 2, false, "a candidate keeps its spaces"},
        {titleBoxes({{1, u"一二三四五六七八九十一二三四五六七八九十超长"},
                     {2, u"一二三四五六七八九十一二三四五六七八九十"}}),
         2, false, "taken in full, past 20 characters"},
    };
    for (const Case& c : cases) {
        const TitleStats stats(c.lbt);
        // titles() includes the empty title whenever it can be drawn, as in the spaces cases.
        EXPECT_EQ(stats.titles(), c.titles) << c.why;
        // blank() is expected true only where the empty title is the sole outcome: no phrases, a
        // name only, or only spaces.
        EXPECT_EQ(stats.blank(), c.blank) << c.why;
        // Comparing against real draws ties the enumeration to the generator's rules on spaces,
        // the 20-character slot and set choice, rather than restating those rules here.
        EXPECT_EQ(listed(stats), drawn(c.lbt)) << c.why;
    }
}

TEST(TitleStats, SampleTagsAndTheirLines)
{
    // A fresh data directory, so ensureAndLoad creates the file, and tags 1 to 3 hold the samples
    // whose group sizes are listed below.
    TempDataDir dir;
    const struct
    {
        int tag;
        quint64 titles;
    } cases[] = {
        {1, 3 * 3 + 3 * 4},         // set A: 3 x 3, group 3 empty; set B: 3 x 4
        {2, 6 * 3 * 5 + 6 * 3},     // A: 6 x 3 x 5; B: 6 x 3
        {3, 5 * 8 * 4 + 8 * 5 * 2}, // A: 5 x 8 x 4; B: 8 x 5 x 2
        {4, 1},                     // blank
    };
    for (const auto& c : cases) {
        // A new store for each tag. ensureAndLoad comes before load, which fills texts with the
        // tag's 61 boxes.
        TitleStore store;
        QStringList texts;
        ASSERT_TRUE(store.ensureAndLoad().ok());
        ASSERT_TRUE(store.load(c.tag, texts).ok());
        const TitleStats stats(texts);
        EXPECT_EQ(stats.titles(), c.titles) << c.tag;
        // Tag 4 has only its name, so it gets the line for a tag without phrases. The others give
        // their count, e.g. tag 2 gives 6 × 3 × 5 + 6 × 3 = 108.
        const QString line = c.tag == 4 ? QStringLiteral("本标签还没有标题词组")
                                        : QStringLiteral("本标签可生成 %1 种不同的标题").arg(c.titles);
        EXPECT_EQ(stats.line(), line) << c.tag;
    }
}
