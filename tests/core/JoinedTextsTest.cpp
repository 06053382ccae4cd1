/*
 * Checks that JoinedTexts counts, lists and samples exactly the distinct texts made by picking one
 * phrase from each group of a chain, over all chains. A brute-force joiner builds every text as
 * the reference set. Each case runs under the default limits and again with joinUpTo set to 0, the
 * automaton, and count, listing and set must all agree. Random two-letter phrases stress overlaps,
 * a 40-group chain checks a count near 2^64, and a ten-state limit checks the inexact fallback.
 */
#include "core/JoinedTexts.h"

#include "support/QtPrint.h"

#include <QSet>
#include <gtest/gtest.h>
#include <random>

namespace {

using Chains = QList<JoinedTexts::Chain>;

// Every choice joined, equal texts kept once.
QSet<QString> bruteForce(const Chains& chains)
{
    QSet<QString> all;
    for (const JoinedTexts::Chain& chain : chains) {
        // Starts from one empty text, so a chain without groups yields the empty text, while an
        // empty chain list yields no text at all.
        QStringList texts{QString()};
        for (const JoinedTexts::Group& group : chain) {
            // Skipped because its zero phrases would otherwise wipe out every text of the chain,
            // and the cases expect an empty group to add nothing.
            if (group.isEmpty())
                continue;
            QStringList longer;
            // Extends each text so far by each phrase. For groups of 2, 0 and 3 phrases the list
            // grows 1, 2, 2, 6, and the set then merges equal texts.
            for (const QString& text : texts) {
                for (const QString& phrase : group)
                    longer.append(text + phrase);
            }
            texts = longer;
        }
        for (const QString& text : texts)
            all.insert(text);
    }
    return all;
}

// Both ways of counting: joining every choice, and the automaton.
const JoinedTexts::Limits Joined{};
// Counted as the automaton path here. The default limits stand for joining every choice.
const JoinedTexts::Limits Automaton{.joinUpTo = 0};

void expectSameAsBruteForce(const Chains& chains, const char* why)
{
    const QSet<QString> expected = bruteForce(chains);
    for (const JoinedTexts::Limits limits : {Joined, Automaton}) {
        const JoinedTexts texts(chains, limits);
        ASSERT_TRUE(texts.exact()) << why;
        EXPECT_EQ(texts.count(), quint64(expected.size())) << why;
        QStringList listed;
        texts.forEach([&](const QString& t) { listed.append(t); });
        // Checked apart from the set comparison, since turning the list into a set would hide a
        // text listed twice.
        EXPECT_EQ(listed.size(), expected.size()) << why << ": each text once";
        EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), expected) << why;
    }
}

} // namespace

TEST(JoinedTexts, CountsDistinctJoinedTexts)
{
    struct Case
    {
        Chains chains;
        const char* why;
    };
    // In the overlap case {ab, a} then {c, bc}, four choices give three texts: abc twice, abbc and
    // ac. In the one-letter run, eight choices give only four lengths.
    const Case cases[] = {
        {{}, "no chain gives no text"},
        {{{}}, "a chain without groups gives the empty text"},
        {{{{}, {}, {}}}, "three empty groups give the empty text"},
        {{{{"甲", "乙"}, {}, {"丙", "丁", "戊"}}}, "an empty group adds nothing: 2 x 3"},
        {{{{"ab", "a"}, {"c", "bc"}}}, "ab+c and a+bc are one text"},
        {{{{"a", "aa"}, {"a", "aa"}, {"a", "aa"}}}, "a run of one letter: lengths 3 to 6"},
        {{{{"x", "x", "y"}}}, "equal phrases in a group count once"},
        {{{{"", "a"}, {"b"}}}, "an empty phrase makes its group optional"},
        {{{{"甲"}, {"乙"}}, {{"甲乙"}}}, "two chains giving the same text"},
        {{{{"a", "b"}, {"c"}}, {{"ac"}, {}, {"", "d"}}}, "chains that overlap in part"},
        {{{{"ab", "abab", "b"}, {"ba", "a"}, {"ab", "b"}, {"a", "ba", "aba"}}}, "overlaps across groups"},
        {{{{QStringLiteral("😀"), QStringLiteral("😀x")}, {QStringLiteral("x"), QString()}}},
         "characters outside the basic plane"},
    };
    for (const Case& c : cases)
        expectSameAsBruteForce(c.chains, c.why);
}

TEST(JoinedTexts, AutomatonAgreesWithBruteForceOnRandomOverlappingPhrases)
{
    // Short phrases over two letters overlap in every way; a fixed seed keeps
    // the run repeatable.
    std::mt19937_64 random(20240917);
    for (int run = 0; run < 300; ++run) {
        Chains chains;
        // One or two chains of up to six groups, up to three phrases each, up to three letters
        // each, so empty groups and empty phrases both occur.
        const int chainCount = 1 + int(random() % 2);
        for (int c = 0; c < chainCount; ++c) {
            JoinedTexts::Chain chain;
            const int groups = int(random() % 7);
            for (int g = 0; g < groups; ++g) {
                JoinedTexts::Group group;
                const int phrases = int(random() % 4);
                for (int p = 0; p < phrases; ++p) {
                    QString phrase;
                    const int length = int(random() % 4);
                    for (int i = 0; i < length; ++i)
                        phrase += QLatin1Char(random() % 2 ? 'a' : 'b');
                    group.append(phrase);
                }
                chain.append(group);
            }
            chains.append(chain);
        }
        expectSameAsBruteForce(chains, "random phrases");
        // Stops at the first failing run so one fault does not report 300 times.
        if (HasFailure())
            return;
    }
}

TEST(JoinedTexts, LargeCountsStayExact)
{
    // 40 groups of three different Chinese phrases that share beginnings and
    // endings but never join alike: 3^40 texts, just under 2^64.
    JoinedTexts::Chain chain;
    for (int g = 0; g < 40; ++g) {
        const QString n = QString::number(g);
        chain.append({QStringLiteral("第") + n + QStringLiteral("句甲。"),
                      QStringLiteral("第") + n + QStringLiteral("句乙。"),
                      QStringLiteral("第") + n + QStringLiteral("句丙。")});
    }
    const JoinedTexts texts({chain});
    ASSERT_TRUE(texts.exact());
    // 3^40 is 12157665459056928801, about two thirds of 2^64, so it fits a quint64 without
    // wrapping.
    EXPECT_EQ(texts.count(), 12157665459056928801ULL);
}

TEST(JoinedTexts, GivesUpPastItsStateLimitWithTheNumberOfChoices)
{
    // Overlapping two-letter phrases whose automaton is far larger than ten states.
    JoinedTexts::Chain chain;
    std::mt19937_64 random(7);
    for (int g = 0; g < 40; ++g) {
        JoinedTexts::Group group;
        for (int p = 0; p < 3; ++p) {
            QString phrase;
            for (int i = 0, n = 1 + int(random() % 3); i < n; ++i)
                phrase += QLatin1Char(random() % 2 ? 'a' : 'b');
            group.append(phrase);
        }
        chain.append(group);
    }
    const JoinedTexts texts({chain}, {.joinUpTo = 0, .states = 10});
    EXPECT_FALSE(texts.exact());
    // Inexact, the count is expected to equal the product of the distinct phrases per group, so
    // {a, a, b} counts as 2.
    quint64 choices = 1;
    for (const JoinedTexts::Group& group : chain)
        choices *= quint64(QSet<QString>(group.begin(), group.end()).size());
    EXPECT_EQ(texts.count(), choices);
}

TEST(JoinedTexts, SamplesOnlyItsTextsAndReachesEachOfThem)
{
    const Chains chains{{{"ab", "a"}, {"c", "bc", "d"}}, {{"x"}}};
    const QSet<QString> expected = bruteForce(chains); // abc, abbc, abd, ac, ad, x
    std::mt19937_64 random(1);
    for (const JoinedTexts::Limits limits : {Joined, Automaton}) {
        const JoinedTexts texts(chains, limits);
        QSet<QString> seen;
        // Any draw outside the six texts fails at once, and 2000 draws are expected to reach each
        // of them.
        for (int i = 0; i < 2000; ++i) {
            const QString t = texts.sample(random);
            ASSERT_TRUE(expected.contains(t)) << t.toStdString();
            seen.insert(t);
        }
        EXPECT_EQ(seen, expected);
    }
}
