#include "cli/BatchCommands.h"

#include "article/ArticleGenerator.h"
#include "article/ArticleStats.h"
#include "article/ArticleStore.h"
#include "article/SharedLimitSearch.h"
#include "cli/CliCommand.h"
#include "cli/ReadableData.h"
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
#include <QSet>
#include <limits>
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

int fail(QTextStream& err, int code, const QString& message)
{
    complain(err, message);
    return code;
}

// A CSV field as RFC 4180 has it: quoted when it holds a comma, a quote or a
// line break, with every quote doubled.
QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// One item per row: plain text (fields between tabs, one row per line), JSON
// lines (one object per row) or CSV with a header row and CRLF line ends.
void print(QTextStream& out, Format format, const QStringList& columns, const QList<QStringList>& rows)
{
    if (format == Format::Csv) {
        QStringList header;
        for (const QString& c : columns)
            header.append(csvField(c));
        out << header.join(QLatin1Char(',')) << "\r\n";
    }
    for (const QStringList& row : rows) {
        if (out.status() != QTextStream::Ok)
            return; // the output is lost; the failure is reported at the end
        QStringList fields;
        switch (format) {
        case Format::Text:
            for (const QString& f : row)
                fields.append(terminalSafe(f));
            out << fields.join(QLatin1Char('\t')) << '\n';
            break;
        case Format::Json: {
            QJsonObject object;
            for (qsizetype i = 0; i < columns.size(); ++i)
                object.insert(columns[i], row[i]);
            out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << '\n';
            break;
        }
        case Format::Csv:
            for (const QString& f : row)
                fields.append(csvField(f));
            out << fields.join(QLatin1Char(',')) << "\r\n";
            break;
        }
    }
}

void printColumn(QTextStream& out, Format format, const QString& column, const QStringList& items)
{
    QList<QStringList> rows;
    rows.reserve(items.size());
    for (const QString& item : items)
        rows.append(QStringList{item});
    print(out, format, {column}, rows);
}

QString whole(quint64 n)
{
    return QString::number(n);
}

// Loads a tag's texts from a title or article store; false once the store's
// failure is printed.
template <typename Store> bool load(Store& store, int tag, QStringList& texts, QTextStream& err)
{
    StoreResult result = store.ensureAndLoad();
    if (result.ok())
        result = store.load(tag, texts);
    if (!result.ok())
        fail(err, ExitCode::DataError, result.message());
    return result.ok();
}

int runStats(const Request& r, QTextStream& out, QTextStream& err)
{
    TitleStore titles;
    ArticleStore articles;
    QStringList titleTexts;
    QStringList articleTexts;
    if (!load(titles, r.tag, titleTexts, err) || !load(articles, r.tag, articleTexts, err))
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
        out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << '\n';
        return 0;
    }
    out << QStringLiteral("不同的标题：") << whole(t.titles()) << '\n';
    out << QStringLiteral("不同的文章：") << (a.texts().exact() ? QString() : QStringLiteral("至多 "))
        << whole(a.articles()) << '\n';
    out << QStringLiteral("用到的句子：") << a.usedSentences() << '\n';
    out << QStringLiteral("任意两篇平均相同的句子：") << QString::number(100.0 * a.shared(), 'f', 2)
        << QStringLiteral("%") << '\n';
    return 0;
}

int runTitle(const Request& r, QTextStream& out, QTextStream& err)
{
    TitleStore store;
    QStringList boxes;
    if (!load(store, r.tag, boxes, err))
        return ExitCode::DataError;
    QStringList titles;
    if (r.unique) {
        const TitleStats stats(boxes);
        if (quint64(r.count) > stats.titles())
            return fail(err, CannotGive,
                        QStringLiteral("标签 %1 只能生成 %2 种不同的标题，少于要求的 %3 个")
                            .arg(r.tag)
                            .arg(whole(stats.titles()))
                            .arg(r.count));
        std::mt19937_64 random = RandomEngine();
        titles = UniqueBatch::draw(
            r.count, [&] { return TitleGenerator::generate(boxes); }, stats.texts(), random);
    } else {
        titles.reserve(r.count);
        for (int i = 0; i < r.count; ++i)
            titles.append(TitleGenerator::generate(boxes));
    }
    printColumn(out, r.format, QStringLiteral("title"), titles);
    return 0;
}

// The article made of the chosen wording of every used sentence.
QString joinWords(const ArticleStats& stats, const SharedLimitSearch::Word& word)
{
    QString article;
    for (qsizetype i = 0; i < stats.wordings().size(); ++i)
        article += stats.wordings()[i][word[i]];
    return article;
}

int runArticle(const Request& r, QTextStream& out, QTextStream& err)
{
    ArticleStore store;
    QStringList boxes;
    if (!load(store, r.tag, boxes, err))
        return ExitCode::DataError;
    const auto generate = [&] { return ArticleGenerator::generate(boxes); };
    QStringList articles;
    if (r.maxShared && *r.maxShared < 100) {
        // Two articles with the same text share every sentence, whichever
        // wordings made them: the search leaves out repeated texts.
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
            return fail(err, CannotGive,
                        QStringLiteral("在任意两篇相同的句子不超过 %1% 的限制下，有限的搜索只找到 %2 "
                                       "篇文章，少于要求的 %3 篇")
                            .arg(*r.maxShared)
                            .arg(words.size())
                            .arg(r.count));
        for (const SharedLimitSearch::Word& word : words)
            articles.append(joinWords(stats, word));
    } else if (r.unique) {
        const ArticleStats stats(boxes);
        const JoinedTexts& texts = stats.texts();
        if (quint64(r.count) > texts.count()) {
            return fail(err, CannotGive,
                        texts.exact() ? QStringLiteral("标签 %1 只能生成 %2 篇不同的文章，少于要求的 %3 篇")
                                            .arg(r.tag)
                                            .arg(whole(texts.count()))
                                            .arg(r.count)
                                      : QStringLiteral("标签 %1 至多能生成 %2 篇不同的文章，少于要求的 %3 篇")
                                            .arg(r.tag)
                                            .arg(whole(texts.count()))
                                            .arg(r.count));
        }
        std::mt19937_64 random = RandomEngine();
        articles = UniqueBatch::draw(r.count, generate, texts, random);
        if (articles.size() < r.count)
            return fail(err, CannotGive,
                        QStringLiteral("标签 %1 的句子彼此交叠，算不出不同文章的确切数目（至多 %2 篇）；"
                                       "有限次抽取只得到 %3 篇不同的文章，少于要求的 %4 篇")
                            .arg(r.tag)
                            .arg(whole(texts.count()))
                            .arg(articles.size())
                            .arg(r.count));
    } else {
        articles.reserve(r.count);
        for (int i = 0; i < r.count; ++i)
            articles.append(generate());
    }
    printColumn(out, r.format, QStringLiteral("article"), articles);
    return 0;
}

int runPairs(const Request& r, QTextStream& out, QTextStream& err)
{
    TitleStore titles;
    ArticleStore articles;
    QStringList titleTexts;
    QStringList articleTexts;
    if (!load(titles, r.tag, titleTexts, err) || !load(articles, r.tag, articleTexts, err))
        return ExitCode::DataError;
    QList<QStringList> rows;
    rows.reserve(r.count);
    for (int i = 0; i < r.count; ++i)
        rows.append({TitleGenerator::generate(titleTexts), ArticleGenerator::generate(articleTexts)});
    print(out, r.format, {QStringLiteral("title"), QStringLiteral("article")}, rows);
    return 0;
}

// Reads the request and the tag's data, then runs `batch` on them.
template <typename Batch> int runBatch(const ParsedOptions& options, CommandIo& io, Batch batch)
{
    Request r;
    if (const auto problem = read(options, r))
        return io.fail(ExitCode::UsageError, *problem);
    DataDirAccess access(DataDir);
    if (const QString problem = openForReading(access); !problem.isEmpty())
        return io.fail(ExitCode::DataError, problem);
    return batch(r, io.out, io.err);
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
