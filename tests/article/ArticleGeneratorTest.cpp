/*
 * Tests the generator on a 121-box list in which box 0 is unused and sentence i has its three
 * wordings in boxes i, i + 40 and i + 80. The generator draws one non-empty wording per sentence
 * and joins them in sentence order. Fixed cases are run repeatedly so that any variation from the
 * draws would show up. Weighted cases are checked by counting outcomes over many runs. Samples
 * from ArticleStore check that the generator reads the boxes it is given, not what is saved.
 */
#include "article/ArticleGenerator.h"

#include "article/ArticleStore.h"
#include "core/SharedState.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Builds a full 121-box list with every box empty except the given (box index, text) pairs, so a
// test names only the boxes it fills.
QStringList boxes(std::initializer_list<std::pair<int, QString>> filled)
{
    QStringList lwz(121);
    for (const auto& [k, text] : filled)
        lwz[k] = text;
    return lwz;
}

// Counts how often each distinct article comes out over the given number of generate calls; the
// map's size is the number of different articles seen.
std::map<QString, int> tally(const QStringList& lwz, int runs)
{
    std::map<QString, int> seen;
    for (int i = 0; i < runs; ++i)
        ++seen[ArticleGenerator::generate(lwz)];
    return seen;
}

} // namespace

TEST(ArticleGenerator, FixedOutcomes)
{
    // Sentence i is "<i>," in column 1, 2 or 3 by turns: the order holds whatever the draws.
    QStringList ordered(121);
    QString inOrder;
    for (int i = 1; i <= 40; ++i) {
        // i % 3 sends sentence 1 to box 41, sentence 2 to box 82 and sentence 3 to box 3, so every
        // column is used. Each sentence still has exactly one candidate, so the draws cannot
        // change the result.
        ordered[i + 40 * (i % 3)] = QString::number(i) + QLatin1Char(',');
        inOrder += QString::number(i) + QLatin1Char(',');
    }
    const QString longText = QStringLiteral("一二三四五六七八九十").repeated(8); // 80 characters

    struct Case
    {
        QStringList lwz;
        QString article;
        const char* why;
    };
    // Each case has only one possible article, whether it is empty, a single wording or the fixed
    // 1-to-40 sequence.
    const Case cases[] = {
        {boxes({}), QString(), "all 120 boxes empty"},
        {boxes({{1, QStringLiteral("甲。")}}), QStringLiteral("甲。"), "a first wording alone"},
        {boxes({{47, QStringLiteral("乙。")}}), QStringLiteral("乙。"), "a second wording alone"},
        {boxes({{120, QStringLiteral("丙。")}}), QStringLiteral("丙。"),
         "a third wording alone, sentence 40"},
        {ordered, inOrder, "sentences 1 to 40 in order, nothing between them"},
        {boxes({{1, QStringLiteral("头")}, {40, QStringLiteral("尾")}}), QStringLiteral("头尾"),
         "empty sentences leave no trace"},
        {boxes({{7, QStringLiteral("   ")}}), QStringLiteral("   "), "a wording of spaces is a candidate"},
        {boxes({{3, QStringLiteral(" 前后 ")}}), QStringLiteral(" 前后 "), "a wording keeps its spaces"},
        {boxes({{81, longText}}), longText, "used in full past 50 characters"},
        {QStringList{QString(), QStringLiteral("短表。")}, QStringLiteral("短表。"),
         "missing boxes count as empty"},
    };
    for (const Case& c : cases) {
        // Twenty runs per case, so a draw that could change a supposedly fixed outcome would be
        // likely to show.
        for (int run = 0; run < 20; ++run) {
            const QString article = ArticleGenerator::generate(c.lwz);
            EXPECT_EQ(article, c.article) << c.why;
        }
    }
}

TEST(ArticleGenerator, WordingsAreDrawnByTheirCount)
{
    struct Case
    {
        QString first, second, third;
        std::map<QString, double> share;
        const char* why;
    };
    const QString a = QStringLiteral("甲"), b = QStringLiteral("乙"), c = QStringLiteral("丙");
    const Case cases[] = {
        {a, b, c, {{a, 1.0 / 3}, {b, 1.0 / 3}, {c, 1.0 / 3}}, "three wordings evenly"},
        {a, a, b, {{a, 2.0 / 3}, {b, 1.0 / 3}}, "two identical wordings twice as likely"},
        {a, b, b, {{a, 1.0 / 3}, {b, 2.0 / 3}}, "the repeat may come second"},
        {a, QString(), c, {{a, 0.5}, {c, 0.5}}, "a gap does not weigh"},
        {QString(),
         QStringLiteral("  "),
         b,
         {{QStringLiteral("  "), 0.5}, {b, 0.5}},
         "spaces weigh like any wording"},
    };
    // Boxes 9, 49 and 89 are the three wordings of sentence 9. The tolerance is 900 draws either
    // way: for "a, a, b" that means a within 20000 ± 900 and b within 10000 ± 900.
    constexpr int Runs = 30000;
    for (const Case& k : cases) {
        const auto seen = tally(boxes({{9, k.first}, {49, k.second}, {89, k.third}}), Runs);
        // The sizes must match, so no article outside the expected ones, such as an empty article
        // drawn for a gap, may appear.
        EXPECT_EQ(seen.size(), k.share.size()) << k.why;
        for (const auto& [text, share] : k.share) {
            const auto it = seen.find(text);
            ASSERT_NE(it, seen.end()) << k.why;
            EXPECT_NEAR(it->second, share * Runs, 0.03 * Runs) << k.why << ": " << text.toStdString();
        }
    }
}

TEST(ArticleGenerator, DrawWordingPicksAmongTheNonEmpty)
{
    // With no non-empty wording, the draw yields an empty string.
    EXPECT_EQ(ArticleGenerator::drawWording(QString(), QString(), QString()), QString());
    EXPECT_EQ(ArticleGenerator::drawWording(QString(), QString(), QStringLiteral("三")),
              QStringLiteral("三"));
    // Only the first and third wordings can come out; the empty middle one is never returned.
    for (int run = 0; run < 50; ++run) {
        const QString p =
            ArticleGenerator::drawWording(QStringLiteral("一"), QString(), QStringLiteral("三"));
        EXPECT_TRUE(p == QStringLiteral("一") || p == QStringLiteral("三")) << p.toStdString();
    }
}

TEST(ArticleGenerator, SampleArticleTakesOneWordingPerSentence)
{
    // The store is used only while dir is in scope; tag 1 supplies a sample with real wordings.
    TempDataDir dir;
    ArticleStore store;
    ASSERT_TRUE(store.ensureAndLoad().ok());
    QStringList lwz;
    ASSERT_TRUE(store.load(1, lwz).ok());
    std::map<QString, int> firstSentence;
    for (int run = 0; run < 300; ++run) {
        const QString article = ArticleGenerator::generate(lwz);
        // Walk the article sentence by sentence: each place holds one of that sentence's wordings.
        qsizetype at = 0;
        // Sentences with all three boxes empty add nothing to the article, so the walk skips them
        // without moving the position.
        for (int i = 1; i <= 40; ++i) {
            if (lwz[i].isEmpty() && lwz[i + 40].isEmpty() && lwz[i + 80].isEmpty())
                continue;
            const QString* found = nullptr;
            for (int k : {i, i + 40, i + 80})
                if (!lwz[k].isEmpty() && QStringView(article).mid(at).startsWith(lwz[k]))
                    found = &lwz[k];
            ASSERT_TRUE(found) << "sentence " << i << " in " << article.toStdString();
            if (i == 1)
                ++firstSentence[*found];
            // Moving past the matched wording lines the next sentence up at its start. The check
            // after the loop proves the article holds nothing beyond the chosen wordings.
            at += found->size();
        }
        EXPECT_EQ(at, article.size());
    }
    // Across 300 articles, each of sentence 1's three different wordings in tag 1 must be drawn at
    // least once.
    EXPECT_EQ(firstSentence.size(), 3u); // every wording of sentence 1 comes up
}

TEST(ArticleGenerator, UsesTheBoxesNotTheFile)
{
    TempDataDir dir;
    ArticleStore store;
    ASSERT_TRUE(store.ensureAndLoad().ok());
    QStringList boxes;
    ASSERT_TRUE(store.load(4, boxes).ok()); // a blank tag
    // The 8-character phrase repeated 8 times gives 64 characters, cut to 60, which is more than
    // the 50 kept on saving.
    const QString sixty = QStringLiteral("未保存的长句子，").repeated(8).left(60);
    boxes[1] = sixty;
    boxes[2] = QStringLiteral("  ");
    EXPECT_EQ(ArticleGenerator::generate(boxes), sixty + QStringLiteral("  "));

    // Saved and loaded again, the wording is cut to 50 and the spaces are gone.
    ASSERT_TRUE(store.save(4, boxes).ok());
    // Saving leaves the caller's list unchanged, so the in-memory boxes still give the 60
    // characters and the two spaces.
    EXPECT_EQ(ArticleGenerator::generate(boxes), sixty + QStringLiteral("  "));
    ASSERT_TRUE(store.load(4, boxes).ok());
    EXPECT_EQ(ArticleGenerator::generate(boxes), sixty.left(50));
}
