#include "cli/BatchCommands.h"

#include "article/ArticleGenerator.h"
#include "article/ArticleStats.h"
#include "article/ArticleStore.h"
#include "article/SharedLimitSearch.h"
#include "cli/CliCommand.h"
#include "cli/ReadableData.h"
#include "cli/ResultWriter.h"
#include "cli/TerminalText.h"
#include "core/RandomSource.h"
#include "core/SharedState.h"
#include "core/UniqueBatch.h"
#include "core/WholeNumber.h"
#include "title/TitleGenerator.h"
#include "title/TitleStats.h"
#include "title/TitleStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <functional>
#include <limits>
#include <new>
#include <optional>

namespace {

constexpr int CannotGive = ExitCode::DataError;

enum class Format
{
    Text,
    Json,
    Csv
};

struct Request
{
    int tag = 0;
    int count = 1;
    bool unique = false;
    std::optional<int> maxShared;
    bool json = false;
    Format format = Format::Text;
};

// Reads the values of a batch command's options into `r`; returns the usage
// problem, if any.
std::optional<QString> read(const ParsedOptions& options, Request& r)
{
    using namespace BatchCommands;
    if (!options.has(Tag.name))
        return QStringLiteral("缺少 --tag N（N 为 1 到 100）");
    const QString tag = options.value(Tag.name);
    const auto t = wholeNumber(tag, 1, TagCount);
    if (!t)
        return QStringLiteral("标签编号 “%1” 无效，应为 1 到 100").arg(tag);
    r.tag = *t;
    if (const auto problem = CommonOptions::readCount(options, r.count))
        return problem;
    if (options.has(MaxShared.name)) {
        const QString p = options.value(MaxShared.name);
        r.maxShared = wholeNumber(p, 0, 100);
        if (!r.maxShared)
            return QStringLiteral("相同句子的上限 “%1” 无效，应为 0 到 100 的整数（百分比）").arg(p);
    }
    if (options.has(FormatOption.name)) {
        const QString f = options.value(FormatOption.name);
        if (f == QStringLiteral("json"))
            r.format = Format::Json;
        else if (f == QStringLiteral("csv"))
            r.format = Format::Csv;
        else if (f != QStringLiteral("text"))
            return QStringLiteral("输出格式 “%1” 无效，应为 text、json 或 csv").arg(f);
    }
    r.unique = options.has(Unique.name);
    r.json = options.has(Json.name);
    return std::nullopt;
}

// The rows of a batch, each written as soon as it is made: plain text
// (fields between tabs, one row per line, control characters escaped), JSON
// lines (one object per row, its keys in alphabetical order) or CSV with a
// header row and CRLF line ends.
class RowPrinter
{
public:
    RowPrinter(ResultWriter& out, Format format, QStringList columns)
        : m_out(out), m_format(format), m_columns(std::move(columns))
    {
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            m_jsonOrder.append(i);
        std::sort(m_jsonOrder.begin(), m_jsonOrder.end(),
                  [&](qsizetype a, qsizetype b) { return m_columns[a] < m_columns[b]; });
    }

    // One row, a field per column; false once the output is lost.
    bool row(std::initializer_list<QStringView> fields)
    {
        const QStringView* field = fields.begin();
        switch (m_format) {
        case Format::Text:
            for (qsizetype i = 0; i < m_columns.size(); ++i) {
                if (i > 0)
                    m_out.put('\t');
                m_out.terminalSafe(field[i]);
            }
            m_out.put('\n');
            break;
        case Format::Json:
            for (qsizetype i = 0; i < m_jsonOrder.size(); ++i) {
                const qsizetype column = m_jsonOrder[i];
                m_out.put(i == 0 ? '{' : ',');
                m_out.jsonString(m_columns[column]).put(':').jsonString(field[column]);
            }
            m_out.text(QLatin1String("}\n"));
            break;
        case Format::Csv:
            if (!m_headerDone) {
                for (qsizetype i = 0; i < m_columns.size(); ++i) {
                    if (i > 0)
                        m_out.put(',');
                    m_out.csvField(m_columns[i]);
                }
                m_out.text(QLatin1String("\r\n"));
                m_headerDone = true;
            }
            for (qsizetype i = 0; i < m_columns.size(); ++i) {
                if (i > 0)
                    m_out.put(',');
                m_out.csvField(field[i]);
            }
            m_out.text(QLatin1String("\r\n"));
            break;
        }
        return !m_out.failed();
    }

private:
    ResultWriter& m_out;
    Format m_format;
    QStringList m_columns;
    QList<qsizetype> m_jsonOrder;
    bool m_headerDone = false;
};

QString whole(quint64 n)
{
    return QString::number(n);
}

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

int runStats(const Request& r, CommandIo& io)
{
    TitleStore titles;
    ArticleStore articles;
    QStringList titleTexts;
    QStringList articleTexts;
    if (!load(titles, r.tag, titleTexts, io) || !load(articles, r.tag, articleTexts, io))
        return ExitCode::DataError;
    const TitleStats t(titleTexts);
    const ArticleStats a(articleTexts);

    if (r.json) {
        QJsonObject object;
        object.insert(QStringLiteral("titles"), static_cast<qint64>(t.titles()));
        // Numbers past 2^53 lose digits in many JSON readers: those go as a string.
        if (a.articles() <= (quint64(1) << 53))
            object.insert(QStringLiteral("articles"), static_cast<qint64>(a.articles()));
        else
            object.insert(QStringLiteral("articles"), whole(a.articles()));
        if (!a.texts().exact())
            object.insert(QStringLiteral("exact"), false);
        object.insert(QStringLiteral("shared"), a.shared());
        io.out.bytes(QJsonDocument(object).toJson(QJsonDocument::Compact)).put('\n');
        return ExitCode::Done;
    }
    io.out.text(QStringLiteral("不同的标题：%1\n").arg(whole(t.titles())));
    io.out.text(QStringLiteral("不同的文章：%1%2\n")
                    .arg(a.texts().exact() ? QString() : QStringLiteral("至多 "), whole(a.articles())));
    io.out.text(QStringLiteral("用到的句子：%1\n").arg(a.usedSentences()));
    io.out.text(
        QStringLiteral("任意两篇平均相同的句子：%1%\n").arg(QString::number(100.0 * a.shared(), 'f', 2)));
    return ExitCode::Done;
}

// A unique batch of the tag's texts: printed as drawn, or, when the tag
// cannot give that many, nothing and a message (`tooFew` words it from the
// outcome).
template <typename TooFew>
int printUnique(const Request& r, RowPrinter& rows, CommandIo& io, const std::function<QString()>& generate,
                const JoinedTexts& texts, TooFew tooFew)
{
    std::mt19937_64 random = RandomEngine();
    UniqueBatch::Outcome outcome;
    qint64 printed = 0;
    try {
        outcome = UniqueBatch::draw(r.count, generate, texts, random, [&](const QString& text) {
            ++printed;
            return rows.row({text});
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

int runTitle(const Request& r, CommandIo& io)
{
    TitleStore store;
    QStringList boxes;
    if (!load(store, r.tag, boxes, io))
        return ExitCode::DataError;
    RowPrinter rows(io.out, r.format, {QStringLiteral("title")});
    if (!r.unique) {
        for (int i = 0; i < r.count; ++i) {
            if (!rows.row({TitleGenerator::generate(boxes)}))
                break;
        }
        return ExitCode::Done;
    }
    const TitleStats stats(boxes);
    return printUnique(
        r, rows, io, [&] { return TitleGenerator::generate(boxes); }, stats.texts(),
        [&](const UniqueBatch::Outcome& outcome) {
            return QStringLiteral("标签 %1 只能生成 %2 种不同的标题，少于要求的 %3 个")
                .arg(r.tag)
                .arg(whole(outcome.found))
                .arg(r.count);
        });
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
    RowPrinter rows(io.out, r.format, {QStringLiteral("article")});
    const auto generate = [&] { return ArticleGenerator::generate(boxes); };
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
            if (!rows.row({joinWords(stats, word)}))
                break;
        }
        return ExitCode::Done;
    }
    if (!r.unique) {
        for (int i = 0; i < r.count; ++i) {
            if (!rows.row({generate()}))
                break;
        }
        return ExitCode::Done;
    }
    const ArticleStats stats(boxes);
    const JoinedTexts& texts = stats.texts();
    return printUnique(r, rows, io, generate, texts, [&](const UniqueBatch::Outcome& outcome) {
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
    });
}

int runPairs(const Request& r, CommandIo& io)
{
    TitleStore titles;
    ArticleStore articles;
    QStringList titleTexts;
    QStringList articleTexts;
    if (!load(titles, r.tag, titleTexts, io) || !load(articles, r.tag, articleTexts, io))
        return ExitCode::DataError;
    RowPrinter rows(io.out, r.format, {QStringLiteral("title"), QStringLiteral("article")});
    for (int i = 0; i < r.count; ++i) {
        if (!rows.row({TitleGenerator::generate(titleTexts), ArticleGenerator::generate(articleTexts)}))
            break;
    }
    return ExitCode::Done;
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
    return batch(r, io);
}

} // namespace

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
