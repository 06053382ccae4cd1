/*
 * Checks ArticleStats, which counts the distinct articles a tag can give, the used sentences, and
 * the average share of sentences two articles have in common. It also checks the summary line.
 * Small tags are compared with a brute-force enumeration of every equally likely pick and with the
 * texts the generator actually draws. Sample tags are checked against counts worked out by hand. A
 * table of overlapping short wordings checks that the article count then becomes an upper bound.
 */
#include "article/ArticleStats.h"

#include "article/ArticleGenerator.h"
#include "article/ArticleStore.h"
#include "core/SharedState.h"
#include "support/OverlappingSentences.h"
#include "support/TempDataDir.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Sentences as their three boxes; sentence i goes to rows i, i + 40, i + 80.
QStringList boxes(std::initializer_list<std::pair<int, std::array<const char16_t*, 3>>> sentences)
{
    // wordings[w] goes to box i + 40 * w; an empty literal leaves that box empty.
    QStringList lwz(121);
    for (const auto& [i, wordings] : sentences) {
        for (int w = 0; w < 3; ++w)
            lwz[i + 40 * w] = QString::fromUtf16(wordings[w]);
    }
    return lwz;
}

// Result of the exhaustive enumeration: the distinct joined texts and the exact share, kept as
// integer counts.
struct BruteForce
{
    QSet<QString> texts;
    // The share as a fraction: agreements summed over every ordered pair of
    // equally likely picks, over (used sentences x pairs).
    quint64 agreements = 0;
    quint64 pairs = 0;
    int used = 0;
};

// Every equally likely pick of a candidate per sentence, as the generator
// sees the boxes: the non-empty ones, spaces included, copies apart.
BruteForce bruteForce(const QStringList& lwz)
{
    QList<QStringList> candidates;
    for (int i = 1; i <= 40; ++i) {
        QStringList c;
        for (int w = 0; w < 3; ++w) {
            if (!lwz[i + 40 * w].isEmpty())
                c.append(lwz[i + 40 * w]);
        }
        if (!c.isEmpty())
            candidates.append(c);
    }
    BruteForce b;
    b.used = int(candidates.size());
    // The product starts from one empty pick. With no used sentence it stays one pick, joining to
    // the single empty article.
    QList<QStringList> picks{QStringList()};
    // Cartesian product over the used sentences. Equal wordings in one sentence stay separate
    // entries, so a repeated wording counts twice; for "3 x 2" this gives 6 picks.
    for (const QStringList& c : candidates) {
        QList<QStringList> longer;
        for (const QStringList& p : picks) {
            for (const QString& wording : c)
                longer.append(p + QStringList{wording});
        }
        picks = longer;
    }
    // The set merges picks whose joined strings are equal, as with ab+c and a+bc.
    for (const QStringList& p : picks)
        b.texts.insert(p.join(QString()));
    for (const QStringList& p : picks) {
        for (const QStringList& q : picks) {
            for (qsizetype s = 0; s < p.size(); ++s)
                b.agreements += p[s] == q[s];
        }
    }
    // Every ordered pair of picks, including a pick with itself: 6 picks give 36 pairs.
    b.pairs = quint64(picks.size()) * quint64(picks.size());
    return b;
}

QSet<QString> drawn(const QStringList& lwz)
{
    QSet<QString> seen;
    // 3000 draws are enough to reach every text of these small tags, so the drawn set must equal
    // the enumerated set.
    for (int i = 0; i < 3000; ++i)
        seen.insert(ArticleGenerator::generate(lwz));
    return seen;
}

} // namespace

TEST(ArticleStats, SmallTagsMatchBruteForceAndTheGenerator)
{
    struct Case
    {
        QStringList lwz;
        const char* why;
    };
    const Case cases[] = {
        {boxes({{1, {u"甲。", u"乙。", u"丙。"}}, {2, {u"丁。", u"", u"戊。"}}}),
         "3 x 2, a gap between wordings"},
        {boxes({{1, {u"同。", u"同。", u"异。"}}, {5, {u"一。", u"", u""}}}),
         "two equal wordings: one text, twice as likely; a lone wording"},
        {boxes({{2, {u"ab", u"a", u""}}, {3, {u"c", u"bc", u""}}}), "ab+c and a+bc are one article"},
        {boxes({{1, {u"a", u"aa", u"aaa"}}, {2, {u"a", u"aa", u""}}, {3, {u"aa", u"a", u"a"}}}),
         "one letter throughout: the article is only its length"},
        {boxes({{1, {u"   ", u"甲", u""}}, {40, {u"", u"", u"末。"}}}), "spaces are a wording; sentence 40"},
        {boxes({{3, {u"x", u"x", u"x"}}}), "three equal wordings: always alike"},
    };
    for (const Case& c : cases) {
        const ArticleStats stats(c.lwz);
        const BruteForce b = bruteForce(c.lwz);
        EXPECT_EQ(stats.articles(), quint64(b.texts.size())) << c.why;
        EXPECT_EQ(stats.usedSentences(), b.used) << c.why;
        // numerator / denominator == agreements / (used * pairs)
        EXPECT_EQ(stats.sharedNumerator() * quint64(b.used) * b.pairs,
                  b.agreements * stats.sharedDenominator())
            << c.why;
        QSet<QString> listed;
        stats.texts().forEach([&](const QString& t) { listed.insert(t); });
        EXPECT_EQ(listed, b.texts) << c.why;
        EXPECT_EQ(drawn(c.lwz), b.texts) << c.why;
    }
}

TEST(ArticleStats, NoUsedSentence)
{
    const ArticleStats stats(boxes({}));
    // Zero used sentences still count one article, the empty one, and by the check below the share
    // is then 1.
    EXPECT_EQ(stats.articles(), 1u); // the empty article
    EXPECT_EQ(stats.usedSentences(), 0);
    EXPECT_EQ(stats.shared(), 1.0);
    EXPECT_EQ(stats.line(), QStringLiteral("本标签还没有句子"));
}

TEST(ArticleStats, SampleTags)
{
    TempDataDir dir;
    // Tag 1 works out as (18 × 1/3 + 5/9) / 19 = 59/171, about 35%. Its 2 × 3^18 = 774840978
    // articles appear in the line as 7.748亿.
    constexpr quint64 p17 = 129140163; // 3^17
    const struct
    {
        int tag;
        quint64 articles;
        int used;
        quint64 sharedNumerator; // of the exact share, over sharedDenominator
        quint64 sharedDenominator;
        const char16_t* line;
    } cases[] = {
        // 18 sentences of three different wordings (1/3 each), sentence 3 with
        // two equal ones: (4 + 1) / 9.
        {1, 2 * 3 * p17, 19, 59, 171,
         u"本标签可生成约 7.748亿 篇不同的文章，任意两篇平均约有 35% 的句子相同"},
        // Sentence 2 has two wordings (1/2), 11 and 14 two equal of three (5/9).
        {2, 8 * p17, 20, 131, 360, u"本标签可生成约 10.33亿 篇不同的文章，任意两篇平均约有 36% 的句子相同"},
        // Sentences 10 and 15 have one text (1), sentence 20 is the one carried over.
        {3, 3 * p17, 20, 2, 5, u"本标签可生成约 3.874亿 篇不同的文章，任意两篇平均约有 40% 的句子相同"},
    };
    for (const auto& c : cases) {
        ArticleStore store;
        QStringList texts;
        ASSERT_TRUE(store.ensureAndLoad().ok());
        ASSERT_TRUE(store.load(c.tag, texts).ok());
        const ArticleStats stats(texts);
        EXPECT_EQ(stats.articles(), c.articles) << c.tag;
        EXPECT_EQ(stats.usedSentences(), c.used) << c.tag;
        // Cross-multiplication accepts any equivalent fraction, whatever reduction ArticleStats
        // applies.
        EXPECT_EQ(stats.sharedNumerator() * c.sharedDenominator,
                  c.sharedNumerator * stats.sharedDenominator())
            << c.tag;
        EXPECT_EQ(stats.line(), QString::fromUtf16(c.line)) << c.tag;
    }
}

TEST(ArticleStats, OverlappingShortWordingsGiveAnUpperBound)
{
    QStringList lwz(121);
    quint64 choices = 1;
    for (int i = 1; i <= 40; ++i) {
        QSet<QString> different;
        for (int w = 0; w < 3; ++w) {
            lwz[i + 40 * w] = QString::fromLatin1(OverlappingSentences[i - 1][w]);
            different.insert(lwz[i + 40 * w]);
        }
        // Only distinct wordings per sentence multiply the count; equal copies add no new article.
        choices *= quint64(different.size());
    }
    const ArticleStats stats(lwz);
    // With overlapping short wordings, different picks can join to the same string. The count is
    // then not exact, and the line says "至多" instead of "约".
    EXPECT_FALSE(stats.texts().exact());
    EXPECT_EQ(stats.articles(), choices);
    EXPECT_TRUE(stats.line().startsWith(QStringLiteral("本标签可生成至多 "))) << stats.line().toStdString();
}
