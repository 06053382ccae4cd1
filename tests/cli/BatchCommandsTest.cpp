/*
 * Checks the batch commands of the command-line tool (stats, title, article, pairs, history) by
 * running it in-process through CliTest::run and looking at its exit code, standard output and
 * standard error. Most tests first call initData so that the sample tags exist. They then rewrite
 * a tag's title boxes or sentence wordings through the title and article stores before running
 * commands on that tag. In these tests, exit code 0 means results were printed, 1 means the tag
 * cannot give what was asked, and 2 means the command line itself was rejected. JSON output lines
 * go through parseObject, and articleStats reads a tag's wordings back so that printed articles
 * can be decoded into per-sentence choices.
 */
#include "article/ArticleStats.h"
#include "article/ArticleStore.h"
#include "cli/CliFixture.h"
#include "core/SharedState.h"
#include "support/OverlappingSentences.h"
#include "title/TitleStats.h"
#include "title/TitleStore.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <array>

namespace {

class BatchTest : public CliTest
{
protected:
    // Loads every title text of `tag`, overwrites only the listed (box index, text) pairs and
    // saves the whole list back, so untouched boxes keep their stored text. ASSERT_* works here
    // because the method returns void; a failure ends this helper, not the calling test.
    void saveTitles(int tag, std::initializer_list<std::pair<int, const char*>> boxes)
    {
        TitleStore store;
        ASSERT_TRUE(store.ensureAndLoad().ok());
        QStringList texts;
        ASSERT_TRUE(store.load(tag, texts).ok());
        // Each box index must lie inside the list that load filled.
        for (const auto& [k, text] : boxes)
            texts[k] = QString::fromUtf8(text);
        ASSERT_TRUE(store.save(tag, texts).ok());
    }

    // Builds ArticleStats from the stored wordings of `tag`. It uses EXPECT_* because gtest's
    // fatal assertions only compile in functions returning void.
    ArticleStats articleStats(int tag)
    {
        ArticleStore store;
        EXPECT_TRUE(store.ensureAndLoad().ok());
        QStringList texts;
        EXPECT_TRUE(store.load(tag, texts).ok());
        return ArticleStats(texts);
    }

    // The failure of a batch the tag cannot give: exit 1, nothing on stdout,
    // one line on stderr holding `figure`.
    void expectCannotGive(const QStringList& command, const QString& figure)
    {
        const CliRun r = run(command);
        EXPECT_EQ(r.code, 1) << command.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << command.join(' ').toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        // The figure is matched between spaces, so that "21" cannot pass on a message that holds
        // "210" or "121".
        EXPECT_TRUE(r.err.contains(QLatin1Char(' ') + figure + QLatin1Char(' '))) << r.err.toStdString();
    }
};

// Uses EXPECT_* because it returns a value. A line that is not a JSON object gives an empty
// QJsonObject, so the key checks that follow fail instead of crashing.
QJsonObject parseObject(const QString& line)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    EXPECT_TRUE(doc.isObject()) << line.toStdString();
    return doc.object();
}

} // namespace

TEST_F(BatchTest, StatsOfTheSampleTags)
{
    initData();
    // Shared is the average fraction of used sentences that two articles have in common, printed
    // with two decimals: 59/171 = 0.34503 gives 34.50% for tag 1, 131/360 = 0.36389 gives 36.39%
    // for tag 2, and an empty tag gives 1.0, which prints as 100.00%.
    const struct
    {
        const char* tag;
        qint64 titles;
        qint64 articles;
        double shared;
        const char16_t* text;
    } cases[] = {
        {"1", 21, 774840978, 59.0 / 171,
         u"不同的标题：21\n不同的文章：774840978\n用到的句子：19\n任意两篇平均相同的句子：34.50%\n"
         u"发布过的标题：0 种，没发布过的：21 种\n从本标签发布过的文章：0 篇\n"},
        {"2", 108, 1033121304, 131.0 / 360,
         u"不同的标题：108\n不同的文章：1033121304\n用到的句子：20\n任意两篇平均相同的句子：36.39%\n"
         u"发布过的标题：0 种，没发布过的：108 种\n从本标签发布过的文章：0 篇\n"},
        {"3", 240, 387420489, 0.4,
         u"不同的标题：240\n不同的文章：387420489\n用到的句子：20\n任意两篇平均相同的句子：40.00%\n"
         u"发布过的标题：0 种，没发布过的：240 种\n从本标签发布过的文章：0 篇\n"},
        // A tag without phrases or sentences gives nothing.
        {"4", 0, 0, 1.0,
         u"不同的标题：0\n不同的文章：0\n用到的句子：0\n任意两篇平均相同的句子：100.00%\n"
         u"发布过的标题：0 种，没发布过的：0 种\n发布过的文章：0 篇，没发布过的：0 篇\n"},
    };
    for (const auto& c : cases) {
        const CliRun text = run(args({"stats", "--tag", c.tag}));
        ASSERT_EQ(text.code, 0) << text.err.toStdString();
        EXPECT_EQ(text.out, QString::fromUtf16(c.text));

        // QJsonObject keeps its keys sorted, so the expected list is alphabetical; these tags must
        // carry exactly these five keys, with no "exact" key.
        const CliRun json = run(args({"stats", "--tag", c.tag, "--json"}));
        ASSERT_EQ(json.code, 0);
        ASSERT_EQ(json.lines.size(), 1);
        const QJsonObject o = parseObject(json.lines[0]);
        EXPECT_EQ(o.keys(), QStringList({"articles", "posted", "shared", "titles", "unposted"}));
        // For these counts the article total stays a JSON number; the next test covers the string
        // form.
        EXPECT_TRUE(o.value("articles").isDouble());
        EXPECT_EQ(o.value("titles").toInteger(), c.titles) << c.tag;
        EXPECT_EQ(o.value("articles").toInteger(), c.articles) << c.tag;
        EXPECT_DOUBLE_EQ(o.value("shared").toDouble(), c.shared) << c.tag;
    }
}

TEST_F(BatchTest, StatsGiveCountsPast2To53AsDecimalStrings)
{
    initData();
    // 40 sentences of three different wordings: 3^40 articles.
    ArticleStore store;
    ASSERT_TRUE(store.ensureAndLoad().ok());
    // Index 0 stays empty. Indexes 1 to 120 follow saveArticles' layout, where index i + 40 * w
    // holds wording w of sentence i, so all 40 sentences get three distinct wordings.
    QStringList texts(121);
    for (int k = 1; k <= 120; ++k)
        texts[k] = QStringLiteral("第%1句。").arg(k);
    ASSERT_TRUE(store.save(5, texts).ok());

    const CliRun r = run(args({"stats", "--tag=5", "--json"}));
    ASSERT_EQ(r.code, 0);
    const QJsonObject o = parseObject(r.lines.value(0));
    // 3^40 = 12157665459056928801 is past 2^53, beyond which a double cannot hold every integer
    // exactly, so it must come as a decimal string. Shared is 1/3 because two articles match on
    // each sentence with one chance in three.
    EXPECT_EQ(o.value("articles").toString(), QStringLiteral("12157665459056928801"));
    EXPECT_DOUBLE_EQ(o.value("shared").toDouble(), 1.0 / 3);
}

TEST_F(BatchTest, StatsSayWhenTheArticleCountIsOnlyABound)
{
    initData();
    ArticleStore store;
    ASSERT_TRUE(store.ensureAndLoad().ok());
    QStringList texts(121);
    for (int i = 1; i <= 40; ++i) {
        for (int w = 0; w < 3; ++w)
            texts[i + 40 * w] = QString::fromLatin1(OverlappingSentences[i - 1][w]);
    }
    // Tag 9 gets its 40 sentences' three wordings from OverlappingSentences, in the same i + 40 *
    // w layout; for these wordings the tool reports the article count as not exact.
    ASSERT_TRUE(store.save(9, texts).ok());

    const CliRun json = run(args({"stats", "--tag", "9", "--json"}));
    ASSERT_EQ(json.code, 0);
    const QJsonObject o = parseObject(json.lines.value(0));
    EXPECT_EQ(o.value("exact"), QJsonValue(false));
    const CliRun text = run(args({"stats", "--tag", "9"}));
    EXPECT_TRUE(text.lines.value(1).startsWith(QStringLiteral("不同的文章：至多 ")))
        << text.out.toStdString();
    // A few different articles are still easy to draw.
    const CliRun unique = run(args({"article", "--tag", "9", "--unique", "--count", "20"}));
    ASSERT_EQ(unique.code, 0) << unique.err.toStdString();
    // All 20 lines must differ, since the set would shrink on any repeat.
    EXPECT_EQ(QSet<QString>(unique.lines.begin(), unique.lines.end()).size(), 20);
}

TEST_F(BatchTest, UniqueBatchesReachTheExactTotal)
{
    initData();
    // Two equal wordings of three, and two sentences whose wordings join
    // alike (ab+c and a+bc): 2 x 3 = 6 different articles, drawn unevenly.
    saveArticles(8, {{1, {"同。", "同。", "异。"}}, {2, {"ab", "a", ""}}, {3, {"c", "bc", ""}}});
    // In numbers, sentence 1 gives two texts (同。 or 异。), and the empty third wordings add no
    // choice. Sentences 2 and 3 give ab+c = abc, ab+bc = abbc, a+c = ac and a+bc = abc: three
    // texts, with abc reached two ways. 2 x 3 = 6.
    const struct
    {
        QStringList command;
        QSet<QString> all; // every text the tag gives, when small enough to list
        // How many lines the command must print, all of them different.
        int count;
    } cases[] = {
        {args({"title", "--tag", "1", "--unique", "--count", "21"}), {}, 21},
        {args({"article", "--tag", "8", "--unique", "--count", "6"}),
         {"同。abc", "同。abbc", "同。ac", "异。abc", "异。abbc", "异。ac"},
         6},
        {args({"article", "--tag", "8", "--unique", "--count", "2"}), {}, 2},
        {args({"article", "--tag", "1", "--unique", "--count", "2000"}), {}, 2000},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.command);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        ASSERT_EQ(r.lines.size(), c.count);
        const QSet<QString> distinct(r.lines.begin(), r.lines.end());
        EXPECT_EQ(distinct.size(), c.count) << c.command.join(' ').toStdString();
        // Only small totals are listed; for the others, the count and distinctness are all that is
        // checked.
        if (!c.all.isEmpty()) {
            EXPECT_EQ(distinct, c.all);
        }
    }
    // Asking one past each total, or for anything from an empty tag, fails with the reachable
    // total in the message: 21 titles for tag 1, 6 articles for tag 8, 0 for tag 4.
    expectCannotGive(args({"title", "--tag", "1", "--unique", "--count", "22"}), QStringLiteral("21"));
    expectCannotGive(args({"article", "--tag", "8", "--unique", "--count", "7"}), QStringLiteral("6"));
    expectCannotGive(args({"title", "--tag", "4", "--unique", "--count", "2"}), QStringLiteral("0"));
}

TEST_F(BatchTest, MaxSharedBatchesKeepApart)
{
    initData();
    // The guesthouse sample's wordings part at their first characters, so an
    // article reads back into one wording per sentence.
    const ArticleStats stats = articleStats(1);
    // Decodes an article into the wording index chosen for each used sentence by matching each
    // wording at the current offset. A second match is flagged as ambiguous, and the final offset
    // must equal the article's length.
    const auto choices = [&](const QString& article) {
        std::vector<int> picked;
        qsizetype at = 0;
        for (const QStringList& wordings : stats.wordings()) {
            int match = -1;
            for (int w = 0; w < wordings.size(); ++w) {
                if (QStringView(article).mid(at).startsWith(wordings[w])) {
                    EXPECT_EQ(match, -1) << "ambiguous sample";
                    match = w;
                }
            }
            EXPECT_GE(match, 0);
            // Without a match there is no wording length to advance by, so the partial list is
            // returned.
            if (match < 0)
                return picked;
            picked.push_back(match);
            at += wordings[match].size();
        }
        EXPECT_EQ(at, article.size());
        return picked;
    };
    // The allowed overlap is the percentage of the 19 used sentences, rounded down: 50% of 19 is
    // 9.5, giving 9; 65% is 12.35, giving 12; 0% allows none.
    const struct
    {
        const char* percent;
        const char* count;
        int maxShared; // of the 19 used sentences
    } cases[] = {
        {"50", "200", 9},
        {"65", "1000", 12},
        {"0", "2", 0},
    };
    for (const auto& c : cases) {
        const CliRun r = run(args({"article", "--tag", "1", "--max-shared", c.percent, "--count", c.count}));
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        ASSERT_EQ(r.lines.size(), QString::fromLatin1(c.count).toInt());
        std::vector<std::vector<int>> words;
        for (const QString& line : r.lines)
            words.push_back(choices(line));
        // Every pair of printed articles is compared sentence by sentence; any pair sharing more
        // wordings than allowed fails at once.
        for (std::size_t a = 0; a < words.size(); ++a) {
            for (std::size_t b = 0; b < a; ++b) {
                int same = 0;
                for (std::size_t s = 0; s < words[a].size(); ++s)
                    same += words[a][s] == words[b][s];
                ASSERT_LE(same, c.maxShared) << c.percent << "%: articles " << b << " and " << a;
            }
        }
    }
    // No used sentence: no article at all.
    for (const char* count : {"1", "2"}) {
        // Tag 4 has no used sentence, so even one article under a shared limit is refused with
        // exit 1.
        const CliRun blank = run(args({"article", "--tag", "4", "--max-shared", "50", "--count", count}));
        EXPECT_EQ(blank.code, 1);
        EXPECT_TRUE(blank.out.isEmpty());
        EXPECT_TRUE(blank.err.contains(QStringLiteral("标签 4（“添加-4”）没有任何句子")))
            << blank.err.toStdString();
    }

    // Over-asking: the bounded search says how many it found. With nothing
    // shared, sentence 3's two texts allow two articles.
    const CliRun over = run(args({"article", "--tag", "1", "--max-shared", "0", "--count", "3"}));
    EXPECT_EQ(over.code, 1);
    EXPECT_TRUE(over.out.isEmpty());
    EXPECT_TRUE(over.err.contains(QStringLiteral("只找到 2 篇"))) << over.err.toStdString();
}

TEST_F(BatchTest, OutputFormats)
{
    initData();
    // One variant and one wording each, holding what CSV must quote.
    saveTitles(7, {{1, "a,\"b\""}, {11, "x\ny"}});
    saveArticles(7, {{1, {"甲,乙", "", ""}}, {2, {"\"引\"", "", ""}}, {3, {"换\r\n行", "", ""}}});
    const QString title = QStringLiteral("a,\"b\"x\ny");
    const QString article = QStringLiteral("甲,乙\"引\"换\r\n行");

    const CliRun csv = run(args({"pairs", "--tag", "7", "--count", "2", "--format", "csv"}));
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    // Each field is wrapped in quotes, with inner quotes doubled and line breaks kept inside the
    // quotes. Each record ends in CRLF after a title,article header, and count 2 gives the same
    // row twice.
    const QString row = QStringLiteral("\"a,\"\"b\"\"x\ny\",\"甲,乙\"\"引\"\"换\r\n行\"\r\n");
    EXPECT_EQ(csv.out, QStringLiteral("title,article\r\n") + row + row);

    const CliRun plainCsv = run(args({"title", "--tag", "2", "--count", "3", "--format=csv"}));
    ASSERT_EQ(plainCsv.code, 0);
    const QStringList records = plainCsv.out.split(QStringLiteral("\r\n"));
    ASSERT_EQ(records.size(), 5); // header, three titles, the empty rest after the last CRLF
    EXPECT_EQ(records[0], QStringLiteral("title"));
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(records[i].startsWith(QLatin1Char('"'))) << "nothing to quote";

    const CliRun json = run(args({"pairs", "--tag", "7", "--count", "3", "--format", "json"}));
    ASSERT_EQ(json.code, 0);
    ASSERT_EQ(json.lines.size(), 3); // line breaks inside texts are escaped
    for (const QString& line : json.lines) {
        const QJsonObject o = parseObject(line);
        // Keys come back sorted, so article comes before title.
        EXPECT_EQ(o.keys(), QStringList({"article", "title"}));
        EXPECT_EQ(o.value("title").toString(), title);
        EXPECT_EQ(o.value("article").toString(), article);
    }
    const CliRun articles =
        run(args({"article", "--tag", "1", "--count", "2", "--unique", "--format", "json"}));
    ASSERT_EQ(articles.code, 0);
    ASSERT_EQ(articles.lines.size(), 2);
    for (const QString& line : articles.lines)
        EXPECT_GT(parseObject(line).value("article").toString().size(), 100);

    const CliRun text = run(args({"pairs", "--tag", "1", "--count", "3", "--format", "text"}));
    ASSERT_EQ(text.code, 0);
    ASSERT_EQ(text.lines.size(), 3);
    for (const QString& line : text.lines) {
        // In the text format, the title and the article share one line, separated by a tab.
        const QStringList fields = line.split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 2) << line.toStdString();
        EXPECT_FALSE(fields[0].isEmpty());
        EXPECT_GT(fields[1].size(), 100);
    }
}

TEST_F(BatchTest, UsageErrorsExitTwoAndTouchNothing)
{
    // Each command line breaks one rule: a missing --tag, a value on a flag that takes none, an
    // option the command does not accept, a --max-shared outside 0 to 100 or not a number, an
    // unknown or missing --format value, or an extra word.
    const QStringList cases[] = {
        args({"stats"}),
        args({"stats", "--tag", "1", "--json=yes"}),
        args({"stats", "--tag", "1", "--count", "2"}),
        args({"title", "--tag", "1", "--max-shared", "50"}),
        args({"title", "--tag", "1", "--unique=1"}),
        args({"article", "--tag", "1", "--max-shared", "101"}),
        args({"article", "--tag", "1", "--max-shared", "half"}),
        args({"article", "--tag", "1", "--format", "xml"}),
        args({"article", "--tag", "1", "--format"}),
        args({"pairs", "--tag", "1", "--unique"}),
        args({"pairs", "--count", "2"}),
        args({"pairs", "--tag", "1", "extra"}),
    };
    for (const QStringList& c : cases) {
        const CliRun r = run(c);
        EXPECT_EQ(r.code, 2) << c.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    }
    // No initData ran, so the data directory must still not exist: rejecting the arguments created
    // nothing.
    EXPECT_FALSE(QFileInfo::exists(dir.path()));
}

TEST_F(BatchTest, ArgumentsQuotedInAnErrorReachTheTerminalEscaped)
{
    initData(); // a tag given by a name is looked up there
    // The tag argument is the ESC control character followed by [2J; the error quoting it must
    // show \e instead of passing the control character to the terminal.
    const CliRun r = run(args({"title", "--tag", "\x1b[2J", "--count", "1"}));
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(r.err.contains(QChar(0x1b))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("\\e[2J"))) << r.err.toStdString();
}

TEST_F(BatchTest, ATagIsGivenByItsNumberOrItsExactName)
{
    initData();
    // Box 0 of a tag's title list acts as its name here: tags 20 and 30 share a name, and tag 40
    // has a name made of digits.
    saveTitles(20, {{0, "同名"}, {1, "二十"}});
    saveTitles(30, {{0, "同名"}, {1, "三十"}});
    saveTitles(40, {{0, "7"}, {1, "四十"}}); // a name of digits: reached by its number only
    // Recording one title of tag 1 gives it a history, so the stats and history runs by name are
    // compared against output that includes a posting.
    ASSERT_EQ(run(args({"title", "--tag", "1", "--record"})).code, 0);
    const QString tagOne = run(args({"stats", "--tag", "1"})).out;
    const struct
    {
        QStringList command;
        int code;
        QString out; // printed, when the command succeeds
        QString err; // part of the message, when it does not
    } cases[] = {
        {args({"stats", "--tag", "示列：丽江阳光客栈"}), 0, tagOne, {}},
        {args({"title", "--tag=示列：丽江阳光客栈", "--count", "1"}), 0, {}, {}},
        {args({"title", "--tag", "二十"}), 2, {}, QStringLiteral("没有名为 “二十” 的标签")},
        {args({"title", "--tag", "示列"}), 2, {}, QStringLiteral("没有名为 “示列” 的标签")},
        {args({"title", "--tag", "同名"}),
         2,
         {},
         QStringLiteral("名为 “同名” 的标签不止一个（标签 20、30）")},
        {args({"history", "--tag", "同名"}), 2, {}, QStringLiteral("标签 20、30")},
        // Tag number 7 (empty), not tag 40 named "7".
        {args({"title", "--tag", "7"}), 1, {}, QStringLiteral("标签 7（“添加-7”）没有任何标题词组")},
        {args({"history", "--tag", "示列：丽江阳光客栈"}), 0, run(args({"history", "--tag", "1"})).out, {}},
    };
    for (const auto& c : cases) {
        const std::string what = c.command.join(' ').toStdString();
        const CliRun r = run(c.command);
        EXPECT_EQ(r.code, c.code) << what << r.err.toStdString();
        // Batches print random texts, so output is compared only where a case gives one.
        if (c.code == 0 && !c.out.isEmpty()) {
            EXPECT_EQ(r.out, c.out) << what;
        }
        if (c.code != 0) {
            EXPECT_TRUE(r.out.isEmpty()) << what;
            EXPECT_TRUE(r.err.contains(c.err)) << what << r.err.toStdString();
        }
    }
}

TEST_F(BatchTest, ABatchOnATagWithNothingToGivePrintsAndRecordsNothing)
{
    initData();
    // Tag 4 is empty in the sample data; tag 5 gets a title phrase and no sentence.
    saveTitles(5, {{1, "只有标题"}});
    const struct
    {
        QStringList command;
        QString says;
    } cases[] = {
        {args({"title", "--tag", "4", "--count", "3", "--record"}),
         QStringLiteral("标签 4（“添加-4”）没有任何标题词组")},
        {args({"title", "--tag", "4", "--unposted"}), QStringLiteral("标签 4（“添加-4”）没有任何标题词组")},
        {args({"article", "--tag", "4", "--record", "--format", "json"}),
         QStringLiteral("标签 4（“添加-4”）没有任何句子")},
        {args({"article", "--tag", "5", "--unique", "--count", "2"}),
         QStringLiteral("标签 5（“添加-5”）没有任何句子")},
        {args({"pairs", "--tag", "5", "--count", "3", "--record"}),
         QStringLiteral("标签 5（“添加-5”）没有任何句子")},
        {args({"pairs", "--tag", "4", "--count", "3", "--record", "--format", "csv"}),
         QStringLiteral("标签 4（“添加-4”）没有任何标题词组")},
    };
    // Every case must exit 1 with empty stdout. Pairs reports whichever half is missing: title
    // phrases for tag 4, sentences for tag 5.
    for (const auto& c : cases) {
        const std::string what = c.command.join(' ').toStdString();
        const CliRun r = run(c.command);
        EXPECT_EQ(r.code, 1) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << what << r.err.toStdString();
    }
    // Nothing was recorded: there is no log at all.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("PostLog.sqlite"))));
    // Tag 5 gives its title all the same.
    EXPECT_EQ(run(args({"title", "--tag", "5"})).lines, QStringList{QStringLiteral("只有标题")});
}
