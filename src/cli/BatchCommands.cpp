#include "cli/BatchCommands.h"

#include "article/ArticleGenerator.h"
#include "article/ArticleStats.h"
#include "article/ArticleStore.h"
#include "article/SharedLimitSearch.h"
#include "cli/CliCommand.h"
#include "cli/ReadableData.h"
#include "cli/ResultWriter.h"
#include "cli/RowPrinter.h"
#include "cli/TerminalText.h"
#include "core/RandomSource.h"
#include "core/SharedState.h"
#include "core/UniqueBatch.h"
#include "core/WholeNumber.h"
#include "postings/PostLog.h"
#include "title/TitleGenerator.h"
#include "title/TitleStats.h"
#include "title/TitleStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <new>
#include <numeric>
#include <optional>

namespace {

constexpr int CannotGive = ExitCode::DataError;

struct Request
{
    int tag = 0;      // 0 until a tag given by its name is found
    QString tagValue; // as given
    int count = 1;
    bool unique = false;
    std::optional<int> maxShared;
    bool json = false;
    bool record = false;
    bool unposted = false;
    Format format = Format::Text;
};

// Texts of a tag counted one by one against the posting log up to this
// many: --unposted is exact there. Past it the texts are far more than any
// log holds, and each draw is checked instead.
constexpr quint64 ListedTextsLimit = 1000000;

// The texts a batch printed go into the posting log once they reached the
// output: a text waits until the block holding it was written out (the
// write to the output succeeded), then goes in with others, in transactions
// of a few hundred. A text whose output failed is never recorded, and a
// kill leaves the log with at most the texts already written out. A log
// that cannot take them is told once and the batch goes on; the exit code
// then says that not all was recorded.
class Recorder
{
public:
    Recorder(bool on, int tag, CommandIo& io) : m_on(on), m_tag(tag), m_io(io), m_log(DataDir) {}

    // `text` was just given to the output.
    void add(PostKind kind, const QString& text)
    {
        // An empty text (a tag without phrases) is nothing to post.
        if (!m_on || !m_problem.isEmpty() || text.isEmpty())
            return;
        m_printed.push_back(
            {m_io.out.position(), Posting{QDateTime::currentDateTimeUtc(), m_tag, kind, text}});
        settle(false);
    }
    // The batch's exit code once the rest is written out and recorded.
    int finish(int code)
    {
        if (m_on) {
            m_io.out.flush();
            settle(true);
        }
        if (!m_problem.isEmpty() && code == ExitCode::Done)
            return ExitCode::DataError;
        return code;
    }

private:
    struct Printed
    {
        qint64 end; // where its row ends in the output
        Posting posting;
    };

    // Moves what reached the output to the postings to record, and records
    // them when there are enough (or, at the end, whatever there is).
    void settle(bool end)
    {
        const qint64 delivered = m_io.out.delivered();
        while (!m_printed.empty() && m_printed.front().end <= delivered) {
            m_pending.append(std::move(m_printed.front().posting));
            m_printed.pop_front();
        }
        if (m_problem.isEmpty() && (m_pending.size() >= 256 || (end && !m_pending.isEmpty())))
            write();
    }

    void write()
    {
        m_problem = m_log.recordAll(m_pending);
        if (!m_problem.isEmpty())
            complain(m_io.err, m_problem + QStringLiteral("（这一批后面的文本照常输出，但不再记录）"));
        m_pending.clear();
    }

    bool m_on;
    int m_tag;
    CommandIo& m_io;
    PostLog m_log;
    std::deque<Printed> m_printed; // given to the output, not yet written out
    QList<Posting> m_pending;      // written out, not yet recorded
    QString m_problem;
};

// Reads the values of a batch command's options into `r`; returns the usage
// problem, if any.
std::optional<QString> read(const ParsedOptions& options, Request& r)
{
    using namespace BatchCommands;
    if (!options.has(Tag.name))
        return QStringLiteral("缺少 --tag N（N 为 1 到 100，或标签的名称）");
    r.tagValue = options.value(Tag.name);
    if (const QString problem = tagNumber(r.tagValue, &r.tag); !problem.isEmpty())
        return problem;
    if (const auto problem = CommonOptions::readCount(options, r.count))
        return problem;
    if (options.has(MaxShared.name)) {
        const QString p = options.value(MaxShared.name);
        r.maxShared = wholeNumber(p, 0, 100);
        if (!r.maxShared)
            return QStringLiteral("相同句子的上限 “%1” 无效，应为 0 到 100 的整数（百分比）").arg(p);
    }
    if (const auto problem = readFormat(options, FormatOption.name, r.format))
        return problem;
    r.unique = options.has(Unique.name);
    r.json = options.has(Json.name);
    r.record = options.has(Record.name);
    r.unposted = options.has(Unposted.name);
    if (r.unposted && r.maxShared)
        return QStringLiteral("--unposted 不能与 --max-shared 同用");
    return std::nullopt;
}

QString whole(quint64 n)
{
    return QString::number(n);
}

// "标签 6（“空白标签”）": a tag as a message names it.
QString namedTag(int tag)
{
    TitleStore store;
    if (!store.ensureAndLoad().ok() || store.names().value(tag).isEmpty())
        return QStringLiteral("标签 %1").arg(tag);
    return QStringLiteral("标签 %1（“%2”）").arg(tag).arg(terminalSafe(store.names()[tag]));
}

// A batch on a tag that has nothing to give prints nothing and records
// nothing; `lacks` says what the tag lacks and what it cannot give.
int nothingToGive(const Request& r, const QString& lacks, CommandIo& io)
{
    return io.fail(CannotGive, QStringLiteral("%1%2，什么也没有输出").arg(namedTag(r.tag), lacks));
}

const QString NoTitles = QStringLiteral("没有任何标题词组，可生成的标题为 0 个");
const QString NoSentences = QStringLiteral("没有任何句子，可生成的文章为 0 篇");

// Loads a tag's texts from a title or article store; false once the store's
// failure is printed.
template <typename Store> bool load(Store& store, int tag, QStringList& texts, CommandIo& io)
{
    StoreResult result = store.ensureAndLoad();
    if (result.ok())
        result = store.load(tag, texts);
    if (!result.ok())
        io.fail(ExitCode::DataError, result.message());
    return result.ok();
}

// How many of a tag's texts the posting log holds. Exact where the texts
// can be listed; otherwise `posted` counts the distinct texts posted from
// the tag.
struct PostedCounts
{
    QString problem; // why the log could not be read
    bool exact = true;
    quint64 posted = 0;
    quint64 unposted = 0;
};

PostedCounts countPosted(PostLog& log, PostKind kind, const JoinedTexts& texts, int tag)
{
    PostedCounts counts;
    QString problem;
    if (texts.exact() && texts.count() <= ListedTextsLimit) {
        problem = log.splitPosted(kind, texts, &counts.posted);
        counts.unposted = texts.count() - counts.posted;
    } else {
        counts.exact = false;
        qint64 n = 0;
        problem = log.distinctPosted(kind, tag, &n);
        counts.posted = quint64(n);
    }
    counts.problem = problem;
    return counts;
}

int runStats(const Request& r, CommandIo& io)
{
    TitleStore titleStore;
    ArticleStore articleStore;
    QStringList titleTexts;
    QStringList articleTexts;
    if (!load(titleStore, r.tag, titleTexts, io) || !load(articleStore, r.tag, articleTexts, io))
        return ExitCode::DataError;
    const TitleStats t(titleTexts);
    const ArticleStats a(articleTexts);
    // A tag without phrases or sentences gives nothing (the empty text is
    // nothing to post).
    const quint64 titles = t.blank() ? 0 : t.titles();
    const quint64 articles = a.usedSentences() == 0 ? 0 : a.articles();
    PostLog log(DataDir);
    const JoinedTexts none{QList<JoinedTexts::Chain>{}};
    const PostedCounts postedTitles =
        countPosted(log, PostKind::Title, titles == 0 ? none : t.texts(), r.tag);
    PostedCounts postedArticles;
    if (postedTitles.problem.isEmpty())
        postedArticles = countPosted(log, PostKind::Article, articles == 0 ? none : a.texts(), r.tag);
    // A log that cannot be read is told and leaves out its figures; the rest is printed.
    const bool postedKnown = postedTitles.problem.isEmpty() && postedArticles.problem.isEmpty();
    if (!postedKnown)
        complain(io.err, postedTitles.problem + postedArticles.problem);

    if (r.json) {
        QJsonObject object;
        object.insert(QStringLiteral("titles"), static_cast<qint64>(titles));
        // Numbers past 2^53 lose digits in many JSON readers: those go as a string.
        if (articles <= (quint64(1) << 53))
            object.insert(QStringLiteral("articles"), static_cast<qint64>(articles));
        else
            object.insert(QStringLiteral("articles"), whole(articles));
        if (!a.texts().exact())
            object.insert(QStringLiteral("exact"), false);
        object.insert(QStringLiteral("shared"), a.shared());
        QJsonObject posted{{QStringLiteral("titles"), static_cast<qint64>(postedTitles.posted)},
                           {QStringLiteral("articles"), static_cast<qint64>(postedArticles.posted)}};
        QJsonObject unposted{{QStringLiteral("titles"), static_cast<qint64>(postedTitles.unposted)}};
        if (postedArticles.exact)
            unposted.insert(QStringLiteral("articles"), static_cast<qint64>(postedArticles.unposted));
        if (postedKnown) {
            object.insert(QStringLiteral("posted"), posted);
            object.insert(QStringLiteral("unposted"), unposted);
        }
        io.out.bytes(QJsonDocument(object).toJson(QJsonDocument::Compact)).put('\n');
        return postedKnown ? ExitCode::Done : ExitCode::DataError;
    }
    io.out.text(QStringLiteral("不同的标题：%1\n").arg(whole(titles)));
    io.out.text(QStringLiteral("不同的文章：%1%2\n")
                    .arg(a.texts().exact() ? QString() : QStringLiteral("至多 "), whole(articles)));
    io.out.text(QStringLiteral("用到的句子：%1\n").arg(a.usedSentences()));
    io.out.text(
        QStringLiteral("任意两篇平均相同的句子：%1%\n").arg(QString::number(100.0 * a.shared(), 'f', 2)));
    if (!postedKnown)
        return ExitCode::DataError;
    io.out.text(QStringLiteral("发布过的标题：%1 种，没发布过的：%2 种\n")
                    .arg(whole(postedTitles.posted), whole(postedTitles.unposted)));
    if (postedArticles.exact)
        io.out.text(QStringLiteral("发布过的文章：%1 篇，没发布过的：%2 篇\n")
                        .arg(whole(postedArticles.posted), whole(postedArticles.unposted)));
    else
        io.out.text(QStringLiteral("从本标签发布过的文章：%1 篇\n").arg(whole(postedArticles.posted)));
    return ExitCode::Done;
}

// A unique batch of the tag's texts: printed as drawn, or, when the tag
// cannot give that many, nothing and a message (`tooFew` words it from the
// outcome).
template <typename TooFew>
int printUnique(const Request& r, const UniqueBatch::Take& take, CommandIo& io,
                const std::function<QString()>& generate, const JoinedTexts& texts, TooFew tooFew)
{
    std::mt19937_64 random = RandomEngine();
    UniqueBatch::Outcome outcome;
    qint64 printed = 0;
    try {
        outcome = UniqueBatch::draw(r.count, generate, texts, random, [&](const QString& text) {
            ++printed;
            return take(text);
        });
    } catch (const std::bad_alloc&) {
        // The batch's digests are made before its first text.
        if (printed > 0)
            throw;
        return io.fail(ExitCode::DataError,
                       QStringLiteral("内存不足：记住 %1 个不同的文本需要约 %2 MB，什么也没有输出")
                           .arg(r.count)
                           .arg(quint64(r.count) * 64 / 3 / 1000000 + 1));
    }
    if (outcome.end == UniqueBatch::End::Short)
        return io.fail(CannotGive, tooFew(outcome));
    return ExitCode::Done;
}

// What a refusal of --unposted calls the texts.
struct Nouns
{
    QString unposted; // "种没发布过的标题"
    QString unit;     // "个"
};

// A batch of texts the posting log does not hold, each once, to `take` as
// drawn; or, when the tag cannot give that many, nothing and a message.
int printUnposted(const Request& r, PostKind kind, const std::function<QString()>& generate,
                  const JoinedTexts& texts, const UniqueBatch::Take& take, const Nouns& nouns, CommandIo& io)
{
    PostLog log(DataDir);
    const auto tooFew = [&](const QString& found) {
        return io.fail(CannotGive, QStringLiteral("标签 %1 只有 %2 %3，少于要求的 %4 %5")
                                       .arg(r.tag)
                                       .arg(found, nouns.unposted)
                                       .arg(r.count)
                                       .arg(nouns.unit));
    };
    std::mt19937_64 random = RandomEngine();
    if (texts.exact() && texts.count() <= ListedTextsLimit) {
        // Every text checked against the log: the numbers of those never
        // posted, a random `count` of them in random order.
        std::vector<quint64> unposted;
        quint64 posted = 0;
        if (const QString problem =
                log.splitPosted(kind, texts, &posted, [&](quint64 index) { unposted.push_back(index); });
            !problem.isEmpty())
            return io.fail(ExitCode::DataError, problem);
        if (unposted.size() < std::size_t(r.count))
            return tooFew(whole(unposted.size()));
        for (int i = 0; i < r.count; ++i) {
            const auto j = std::uniform_int_distribution<std::size_t>(i, unposted.size() - 1)(random);
            std::swap(unposted[i], unposted[j]);
            if (!take(texts.at(unposted[i])))
                break;
        }
        return ExitCode::Done;
    }
    std::function<bool(const QString&)> wasPosted;
    if (const QString problem = log.postedTest(kind, &wasPosted); !problem.isEmpty())
        return io.fail(ExitCode::DataError, problem);
    if (texts.exact()) {
        // Too many to list: the generator's draws, each checked, while the
        // batch is at most half of what is surely left.
        qint64 postedAll = 0;
        if (const QString problem = log.distinctPosted(kind, 0, &postedAll); !problem.isEmpty())
            return io.fail(ExitCode::DataError, problem);
        const quint64 left = texts.count() - std::min<quint64>(texts.count(), quint64(postedAll));
        if (2 * quint64(r.count) > left)
            return io.fail(CannotGive,
                           QStringLiteral("标签 %1 的文本太多，无法逐一核对；没发布过的至少有 %2 %3，"
                                          "一次最多取其中一半，少于要求的 %4 %5")
                               .arg(r.tag)
                               .arg(whole(left), nouns.unit)
                               .arg(r.count)
                               .arg(nouns.unit));
    }
    const UniqueBatch::Outcome outcome = UniqueBatch::draw(r.count, generate, texts, random, take, wasPosted);
    if (outcome.end == UniqueBatch::End::Short)
        return tooFew(QStringLiteral("（有限次抽取所得）%1").arg(whole(outcome.found)));
    return ExitCode::Done;
}

int runTitle(const Request& r, CommandIo& io)
{
    TitleStore store;
    QStringList boxes;
    if (!load(store, r.tag, boxes, io))
        return ExitCode::DataError;
    if (TitleStats(boxes).blank())
        return nothingToGive(r, NoTitles, io);
    RowPrinter rows(io.out, r.format, {QStringLiteral("title")});
    Recorder recorder(r.record, r.tag, io);
    const auto take = [&](const QString& title) {
        const bool printed = rows.row({title});
        if (printed)
            recorder.add(PostKind::Title, title);
        return printed;
    };
    const auto generate = [&] { return TitleGenerator::generate(boxes); };
    if (r.unposted) {
        const TitleStats stats(boxes);
        return recorder.finish(printUnposted(r, PostKind::Title, generate, stats.texts(), take,
                                             {QStringLiteral("种没发布过的标题"), QStringLiteral("个")}, io));
    }
    if (!r.unique) {
        for (int i = 0; i < r.count; ++i) {
            if (!take(generate()))
                break;
        }
        return recorder.finish(ExitCode::Done);
    }
    const TitleStats stats(boxes);
    return recorder.finish(
        printUnique(r, take, io, generate, stats.texts(), [&](const UniqueBatch::Outcome& outcome) {
            return QStringLiteral("标签 %1 只能生成 %2 种不同的标题，少于要求的 %3 个")
                .arg(r.tag)
                .arg(whole(outcome.found))
                .arg(r.count);
        }));
}

// The article made of the chosen wording of every used sentence.
QString joinWords(const ArticleStats& stats, const SharedLimitSearch::Word& word)
{
    QString article;
    for (qsizetype i = 0; i < stats.wordings().size(); ++i)
        article += stats.wordings()[i][word[i]];
    return article;
}

int runArticle(const Request& r, CommandIo& io)
{
    ArticleStore store;
    QStringList boxes;
    if (!load(store, r.tag, boxes, io))
        return ExitCode::DataError;
    if (ArticleStats(boxes).usedSentences() == 0)
        return nothingToGive(r, NoSentences, io);
    RowPrinter rows(io.out, r.format, {QStringLiteral("article")});
    Recorder recorder(r.record, r.tag, io);
    const auto take = [&](const QString& article) {
        const bool printed = rows.row({article});
        if (printed)
            recorder.add(PostKind::Article, article);
        return printed;
    };
    const auto generate = [&] { return ArticleGenerator::generate(boxes); };
    if (r.unposted) {
        const ArticleStats stats(boxes);
        return recorder.finish(printUnposted(r, PostKind::Article, generate, stats.texts(), take,
                                             {QStringLiteral("篇没发布过的文章"), QStringLiteral("篇")}, io));
    }
    if (r.maxShared && *r.maxShared < 100) {
        // Two articles with the same text share every sentence, whichever
        // wordings made them: the search leaves out repeated texts. Whether
        // it finds them all is known at its end: it keeps the batch's words
        // (a byte per used sentence), and the articles are joined from them
        // as they are printed.
        const ArticleStats stats(boxes);
        const int used = stats.usedSentences();
        std::vector<int> alphabet;
        for (const QStringList& w : stats.wordings())
            alphabet.push_back(static_cast<int>(w.size()));
        SharedLimitSearch search(alphabet, *r.maxShared * used / 100);
        std::mt19937_64 random = RandomEngine();
        const auto words = search.find(
            r.count, random, [&](const SharedLimitSearch::Word& word) { return joinWords(stats, word); });
        if (words.size() < std::size_t(r.count))
            return io.fail(CannotGive,
                           QStringLiteral("在任意两篇相同的句子不超过 %1% 的限制下，有限的搜索只找到 %2 "
                                          "篇文章，少于要求的 %3 篇")
                               .arg(*r.maxShared)
                               .arg(words.size())
                               .arg(r.count));
        for (const SharedLimitSearch::Word& word : words) {
            if (!take(joinWords(stats, word)))
                break;
        }
        return recorder.finish(ExitCode::Done);
    }
    if (!r.unique) {
        for (int i = 0; i < r.count; ++i) {
            if (!take(generate()))
                break;
        }
        return recorder.finish(ExitCode::Done);
    }
    const ArticleStats stats(boxes);
    const JoinedTexts& texts = stats.texts();
    return recorder.finish(
        printUnique(r, take, io, generate, texts, [&](const UniqueBatch::Outcome& outcome) {
            if (texts.exact())
                return QStringLiteral("标签 %1 只能生成 %2 篇不同的文章，少于要求的 %3 篇")
                    .arg(r.tag)
                    .arg(whole(outcome.found))
                    .arg(r.count);
            if (quint64(r.count) > texts.count())
                return QStringLiteral("标签 %1 至多能生成 %2 篇不同的文章，少于要求的 %3 篇")
                    .arg(r.tag)
                    .arg(whole(texts.count()))
                    .arg(r.count);
            return QStringLiteral("标签 %1 的句子彼此交叠，算不出不同文章的确切数目（至多 %2 篇）；"
                                  "有限次抽取只得到 %3 篇不同的文章，少于要求的 %4 篇")
                .arg(r.tag)
                .arg(whole(texts.count()))
                .arg(whole(outcome.found))
                .arg(r.count);
        }));
}

int runPairs(const Request& r, CommandIo& io)
{
    TitleStore titles;
    ArticleStore articles;
    QStringList titleTexts;
    QStringList articleTexts;
    if (!load(titles, r.tag, titleTexts, io) || !load(articles, r.tag, articleTexts, io))
        return ExitCode::DataError;
    if (TitleStats(titleTexts).blank())
        return nothingToGive(r, NoTitles, io);
    if (ArticleStats(articleTexts).usedSentences() == 0)
        return nothingToGive(r, NoSentences, io);
    RowPrinter rows(io.out, r.format, {QStringLiteral("title"), QStringLiteral("article")});
    Recorder recorder(r.record, r.tag, io);
    for (int i = 0; i < r.count; ++i) {
        const QString title = TitleGenerator::generate(titleTexts);
        const QString article = ArticleGenerator::generate(articleTexts);
        if (!rows.row({title, article}))
            break;
        recorder.add(PostKind::Title, title);
        recorder.add(PostKind::Article, article);
    }
    return recorder.finish(ExitCode::Done);
}

// Reads the request and the tag's data, then runs `batch` on them.
int runBatch(const ParsedOptions& options, CommandIo& io, int (*batch)(const Request&, CommandIo&))
{
    Request r;
    if (const auto problem = read(options, r))
        return io.fail(ExitCode::UsageError, *problem);
    DataDirAccess access(DataDir);
    if (const QString problem = openForReading(access); !problem.isEmpty())
        return io.fail(ExitCode::DataError, problem);
    if (r.tag == 0) {
        if (const QString problem = BatchCommands::tagByName(r.tagValue, &r.tag); !problem.isEmpty())
            return io.fail(ExitCode::UsageError, problem);
    }
    return batch(r, io);
}

bool looksLikeNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?[0-9]+\\s*$"));
    return number.match(text).hasMatch();
}

} // namespace

QString BatchCommands::tagNumber(const QString& value, int* tag)
{
    *tag = 0;
    if (value.isEmpty())
        return QStringLiteral("参数 --tag 缺少标签的编号或名称");
    // Digits are always a number, even where a tag is named so.
    if (!looksLikeNumber(value))
        return {};
    const auto t = wholeNumber(value, 1, TagCount);
    if (!t)
        return QStringLiteral("标签编号 “%1” 无效，应为 1 到 100").arg(value);
    *tag = *t;
    return {};
}

QString BatchCommands::tagByName(const QString& name, int* tag)
{
    *tag = 0;
    TitleStore store;
    if (const StoreResult r = store.ensureAndLoad(); !r.ok())
        return r.message();
    QStringList numbers;
    for (int p = 1; p <= TagCount; ++p) {
        if (store.names()[p] == name)
            numbers.append(QString::number(p));
    }
    if (numbers.isEmpty())
        return QStringLiteral("没有名为 “%1” 的标签；--tag 取标签编号（1 到 100）或标签的完整名称"
                              "（morrowleaf-cli names 列出全部）")
            .arg(terminalSafe(name));
    if (numbers.size() > 1)
        return QStringLiteral("名为 “%1” 的标签不止一个（标签 %2），请用编号指定")
            .arg(terminalSafe(name), numbers.join(QStringLiteral("、")));
    *tag = numbers.first().toInt();
    return {};
}

QString BatchCommands::tagFrom(const QString& value, int* tag)
{
    if (const QString problem = tagNumber(value, tag); !problem.isEmpty() || *tag != 0)
        return problem;
    return tagByName(value, tag);
}

int BatchCommands::title(const ParsedOptions& options, CommandIo& io)
{
    return runBatch(options, io, runTitle);
}

int BatchCommands::article(const ParsedOptions& options, CommandIo& io)
{
    return runBatch(options, io, runArticle);
}

int BatchCommands::pairs(const ParsedOptions& options, CommandIo& io)
{
    return runBatch(options, io, runPairs);
}

int BatchCommands::stats(const ParsedOptions& options, CommandIo& io)
{
    return runBatch(options, io, runStats);
}
