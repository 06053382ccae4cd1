/*
 * Writes the export document by hand as lines of text and reads it back against the same schema.
 * On the writing side, `quoted` escapes every string, `inlineArray` and `inlineObject` put small
 * values on one line, and `block`, `member` and `arrayOf` spread larger values over lines indented
 * by two spaces per level. `head`, `posting` and `tail` split the output so that postings can be
 * written between a fixed head and end. `read` hands the bytes to `StrictJson::parse`, which
 * streams the postings array element by element to a callback, then walks everything else with
 * `Reader`, and finally checks each text against its slot with `unfit`; any problem added along
 * the way makes it return nothing.
 */
#include "cli/DataDocument.h"

#include "cli/StrictJson.h"
#include "cli/TerminalText.h"
#include "core/Gbk.h"

#include <QJsonArray>
#include <QJsonObject>

namespace DataDocument {

namespace {

// ---- writing -------------------------------------------------------------

QString quoted(const QString& text)
{
    QString q;
    q.reserve(text.size() + 2);
    q.append(QLatin1Char('"'));
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'"':
            q.append(QStringLiteral("\\\""));
            break;
        case u'\\':
            q.append(QStringLiteral("\\\\"));
            break;
        case u'\n':
            q.append(QStringLiteral("\\n"));
            break;
        case u'\t':
            q.append(QStringLiteral("\\t"));
            break;
        case u'\r':
            q.append(QStringLiteral("\\r"));
            break;
        default:
            if (isTerminalControl(c) || ch.isSurrogate())
                q.append(QStringLiteral("\\u%1").arg(static_cast<int>(c), 4, 16, QLatin1Char('0')));
            else
                q.append(ch);
        }
    }
    q.append(QLatin1Char('"'));
    return q;
}

// One line, items separated by ", ": {"a", "b"} gives ["a", "b"], and an empty list gives [].
template <class Texts> QString inlineArray(const Texts& texts)
{
    QStringList items;
    for (const QString& t : texts)
        items.append(quoted(t));
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Keys keep the order given and every value is written as a JSON string, never as a number.
QString inlineObject(const std::vector<std::pair<const char*, QString>>& members)
{
    QStringList items;
    for (const auto& [key, value] : members)
        items.append(quoted(QLatin1String(key)) + QStringLiteral(": ") + quoted(value));
    return QLatin1Char('{') + items.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// A value spread over lines: `open`, the items indented by two spaces and
// separated by commas, `close`. An item may span several lines itself.
QStringList block(const QString& open, const std::vector<QStringList>& items, const QString& close)
{
    // The comma goes only on the last line of each item but the last item. Items {"x"} and {"y1",
    // "y2"} give: open, "  x,", "  y1", "  y2", close. Nested blocks gain two more spaces per
    // level because their lines are indented again here. With no items only the open and close
    // lines remain.
    QStringList lines{open};
    for (size_t i = 0; i < items.size(); ++i) {
        for (qsizetype l = 0; l < items[i].size(); ++l) {
            QString line = QStringLiteral("  ") + items[i][l];
            if (l == items[i].size() - 1 && i + 1 < items.size())
                line.append(QLatin1Char(','));
            lines.append(line);
        }
    }
    lines.append(close);
    return lines;
}

// `key: value` where the value spans lines.
QStringList member(const char* key, QStringList value)
{
    // `value` must have at least one line. The key is put in front of that first line, which for a
    // block is its opening bracket, giving "key": [.
    value[0] = quoted(QLatin1String(key)) + QStringLiteral(": ") + value[0];
    return value;
}

// Each item is turned into its own lines by `linesOf`, so items may span several lines.
template <class Items, class Lines> QStringList arrayOf(const Items& items, Lines linesOf)
{
    std::vector<QStringList> parts;
    for (const auto& item : items)
        parts.push_back(linesOf(item));
    return block(QStringLiteral("["), parts, QStringLiteral("]"));
}

// Title sets are two levels deep: each set is a multi-line array and each of its groups sits on
// one line. Sentences are one inline array of wordings per line.
QStringList tagLines(const DataSnapshot::Tag& tag)
{
    const QStringList sets = arrayOf(tag.titleSets, [](const auto& set) {
        return arrayOf(set, [](const auto& group) { return QStringList{inlineArray(group)}; });
    });
    const QStringList sentences =
        arrayOf(tag.sentences, [](const auto& wordings) { return QStringList{inlineArray(wordings)}; });
    return block(QStringLiteral("{"),
                 {QStringList{quoted(QStringLiteral("name")) + QStringLiteral(": ") + quoted(tag.name)},
                  member("titleSets", sets), member("sentences", sentences)},
                 QStringLiteral("}"));
}

// ---- reading -------------------------------------------------------------

// Walks the document along the schema, noting each problem with its place
// and copying the texts into the snapshot.
class Reader
{
public:
    // The list is borrowed, not owned, and must outlive the reader. Problems are appended after
    // whatever it already holds.
    explicit Reader(QStringList* problems) : m_problems(problems) {}

    void problem(const QString& where, const QString& reason)
    {
        // An empty place stands for the document root.
        m_problems->append((where.isEmpty() ? QStringLiteral("（文档）") : where) + QStringLiteral("：") +
                           reason);
    }

    static QString child(const QString& where, const QString& key)
    {
        // Top-level keys get no leading dot: child("", "tags") is "tags", and child("tags[3]",
        // "name") is "tags[3].name".
        return where.isEmpty() ? key : where + QLatin1Char('.') + key;
    }
    // item("tags", 3) gives "tags[3]". Together with `child` it builds places such as
    // "tags[3].sentences[12][1]".
    static QString item(const QString& where, qsizetype i) { return where + QStringLiteral("[%1]").arg(i); }

    // The object's members when it has exactly `keys`; unknown and missing
    // keys are problems.
    std::optional<QJsonObject> object(const QJsonValue& v, const QString& where, const QStringList& keys,
                                      const QStringList& optionalKeys = {})
    {
        // A value that is not an object gives a single problem, and none of its members are looked
        // at.
        if (!v.isObject()) {
            problem(where, QStringLiteral("应为对象"));
            return std::nullopt;
        }
        const QJsonObject o = v.toObject();
        // Every missing key and every unknown key is reported before returning. Only missing keys
        // withhold the object; unknown ones still count as problems, which later makes `read`
        // fail.
        bool complete = true;
        for (const QString& key : keys) {
            if (!o.contains(key)) {
                problem(child(where, key), QStringLiteral("缺少这一项"));
                complete = false;
            }
        }
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!keys.contains(it.key()) && !optionalKeys.contains(it.key()))
                problem(child(where, it.key()), QStringLiteral("未知的项"));
        }
        return complete ? std::optional(o) : std::nullopt;
    }

    // The length must match exactly. A wrong count is one problem, and none of the elements are
    // examined.
    std::optional<QJsonArray> array(const QJsonValue& v, const QString& where, qsizetype count)
    {
        if (!v.isArray()) {
            problem(where, QStringLiteral("应为数组"));
            return std::nullopt;
        }
        const QJsonArray a = v.toArray();
        if (a.size() != count) {
            problem(where, QStringLiteral("应有 %1 项，实有 %2 项").arg(count).arg(a.size()));
            return std::nullopt;
        }
        return a;
    }

    // When the value is not a string, `into` keeps whatever it held.
    void text(const QJsonValue& v, const QString& where, QString* into)
    {
        if (!v.isString())
            problem(where, QStringLiteral("应为文本"));
        else
            *into = v.toString();
    }

    // An array of `N` texts into `into`.
    template <class Texts> void texts(const QJsonValue& v, const QString& where, Texts& into)
    {
        // The expected count is the size of `into`, so `into` must be a fixed-size container.
        // Element i is written to into[i] with the place where[i].
        if (const auto a = array(v, where, static_cast<qsizetype>(std::size(into))))
            for (qsizetype i = 0; i < a->size(); ++i)
                text(a->at(i), item(where, i), &into[i]);
    }

    // An array of `items` elements, each read by `each(value, place, element)`.
    template <class Items, class Each>
    void arrayOf(const QJsonValue& v, const QString& where, Items& items, Each each)
    {
        // Like `texts`, the count comes from the container. `each` fills items[i] in place from
        // element i.
        if (const auto a = array(v, where, static_cast<qsizetype>(std::size(items))))
            for (qsizetype i = 0; i < a->size(); ++i)
                each(a->at(i), item(where, i), items[i]);
    }

    // Object members that are all texts: key -> where it goes.
    void textMembers(const QJsonValue& v, const QString& where,
                     const std::vector<std::pair<QString, QString*>>& members)
    {
        // The member keys are exactly the keys required, with no optional ones allowed, so an
        // extra key is reported as unknown.
        QStringList keys;
        for (const auto& m : members)
            keys.append(m.first);
        if (const auto o = object(v, where, keys))
            for (const auto& [key, into] : members)
                text(o->value(key), child(where, key), into);
    }

private:
    QStringList* m_problems;
};

// Why `text` cannot go into a slot at `place`, or nothing.
std::optional<QString> unfit(const QString& text, const SlotPlace& place)
{
    // Checks run in order and only the first failure is given: a character with no GBK form, then
    // the character count against `width`, then the GBK byte count against `room`. A 54-character
    // text with width 50 gives "54 个字符，最多 50 个".
    if (const QString bad = Slot::firstUnstorable(text); !bad.isEmpty())
        return QStringLiteral("字符“%1”（%2）没有 GBK 编码").arg(bad, Slot::codePoint(bad));
    if (text.size() > place.width)
        return QStringLiteral("%1 个字符，最多 %2 个").arg(text.size()).arg(place.width);
    if (const qsizetype bytes = Gbk::encode(text).size(); bytes > place.room)
        return QStringLiteral("GBK 编码后 %1 字节，最多 %2 字节").arg(bytes).arg(place.room);
    return std::nullopt;
}

} // namespace

// Members follow the order given in the header. Every collection is written at its full length, so
// entries that were never filled appear too.
QByteArray head(DataSnapshot& snapshot, bool withPostings)
{
    const auto stringLines = [](const QString& s) { return QStringList{quoted(s)}; };
    std::vector<QStringList> members{
        QStringList{quoted(QStringLiteral("format")) + QStringLiteral(": ") +
                    quoted(QLatin1String(FormatName))},
        QStringList{quoted(QStringLiteral("version")) + QStringLiteral(": ") + QString::number(Version)},
        member("tags", arrayOf(snapshot.tags, tagLines)),
        member("info",
               arrayOf(snapshot.info, [](const auto& group) { return QStringList{inlineArray(group)}; })),
        member("links", arrayOf(snapshot.links,
                                [](const DataSnapshot::Link& l) {
                                    return QStringList{inlineObject({{"name", l.name}, {"url", l.url}})};
                                })),
        member("keywords", arrayOf(snapshot.keywords, stringLines)),
        member("accounts", arrayOf(snapshot.accounts,
                                   [](const DataSnapshot::Account& a) {
                                       return QStringList{inlineObject({{"label", a.label},
                                                                        {"user", a.user},
                                                                        {"password", a.password},
                                                                        {"mailbox", a.mailbox}})};
                                   })),
        member("clippings", arrayOf(snapshot.clippings, stringLines)),
    };
    QStringList lines = block(QStringLiteral("{"), members, QStringLiteral("}"));
    // Without postings this is the whole document, ending in a newline.
    if (!withPostings)
        return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // The postings are the last member: the document up to its opening bracket.
    lines.removeLast();
    lines.last().append(QLatin1Char(','));
    lines.append(QStringLiteral("  ") + quoted(QStringLiteral("postings")) + QStringLiteral(": ["));
    return lines.join(QLatin1Char('\n')).toUtf8();
}

QByteArray posting(const Posting& p, bool first)
{
    // Only the first posting comes without a leading comma. The tag is written as a bare number,
    // and the time is written in UTC with milliseconds. With no postings, head followed by tail
    // still forms an empty array split over two lines.
    return (QLatin1String(first ? "\n    " : ",\n    ") +
            QStringLiteral("{\"kind\": %1, \"tag\": %2, \"text\": %3, \"time\": %4}")
                .arg(quoted(PostLog::kindName(p.kind)))
                .arg(p.tag)
                .arg(quoted(p.text), quoted(p.time.toUTC().toString(Qt::ISODateWithMs))))
        .toUtf8();
}

QByteArray tail(bool withPostings)
{
    return withPostings ? QByteArray("\n  ]\n}\n") : QByteArray();
}

// With no postings list the document has no "postings" key at all; an empty list gives an empty
// "postings" array.
QByteArray toJson(DataSnapshot& snapshot, const std::optional<QList<Posting>>& postings)
{
    QByteArray json = head(snapshot, postings.has_value());
    if (postings) {
        for (qsizetype i = 0; i < postings->size(); ++i)
            json += posting(postings->at(i), i == 0);
        json += tail(true);
    }
    return json;
}

std::optional<DataSnapshot> read(QIODevice& device, QStringList* problems,
                                 const std::function<void(const Posting&)>& posting, bool* hasPostings)
{
    *hasPostings = false;
    // Only problems added from here on count, both for the posting limit and for the final
    // verdict.
    const qsizetype before = problems->size();
    Reader r(problems);
    // Past a hundred problems in the postings the rest is not looked at.
    constexpr qsizetype ProblemLimit = 100;
    // The element callback returns true to keep streaming and false to stop. Each posting goes to
    // `posting` as soon as it is read, and only when it converts and the callback is set.
    const StrictJson::StreamedArray postings{
        .key = QStringLiteral("postings"),
        .elementLimit = PostingLimit,
        .element = [&](const QJsonValue& value, const QString& where) {
            if (const std::optional<Posting> p = PostLog::fromJson(value, where, problems); p && posting)
                posting(*p);
            // The count covers every problem added since `before`, including those from parsing so
            // far. Once it reaches 100, one note is added and streaming stops.
            if (problems->size() - before < ProblemLimit)
                return true;
            problems->append(QStringLiteral("（文档）：问题太多，只列出了前 %1 处").arg(ProblemLimit));
            return false;
        }};
    // These limits bound everything outside the streamed postings: at most KeptLimit bytes and
    // KeptValues values. When parsing fails, its problems are already in the list.
    const std::optional<QJsonValue> doc =
        StrictJson::parse(device, {.bytes = KeptLimit, .values = KeptValues}, postings, problems);
    if (!doc)
        return std::nullopt;

    DataSnapshot snapshot;
    // "postings" is the only optional key. A missing required key stops the read here.
    const auto root = r.object(*doc, QString(),
                               {QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("tags"),
                                QStringLiteral("info"), QStringLiteral("links"), QStringLiteral("keywords"),
                                QStringLiteral("accounts"), QStringLiteral("clippings")},
                               {QStringLiteral("postings")});
    if (!root)
        return std::nullopt;
    const QJsonValue format = root->value(QStringLiteral("format"));
    // A format that is not a string also fails here, because it cannot equal the name.
    if (format.toString() != QLatin1String(FormatName)) {
        r.problem(QStringLiteral("format"),
                  QStringLiteral("应为 “%1”，不是 Morrowleaf 导出的数据").arg(QLatin1String(FormatName)));
        return std::nullopt;
    }
    const QJsonValue version = root->value(QStringLiteral("version"));
    // JSON numbers arrive as doubles, so 1 and 1.0 both pass, while the string "1" fails as
    // non-numeric.
    if (!version.isDouble() || version.toDouble() != Version) {
        r.problem(QStringLiteral("version"), QStringLiteral("不支持的版本 %1（本程序读取版本 %2）")
                                                 .arg(version.isDouble() ? QString::number(version.toDouble())
                                                                         : QStringLiteral("（非数字）"))
                                                 .arg(Version));
        return std::nullopt;
    }

    // Each section is walked even after problems in earlier ones, so all problems are reported in
    // one pass.
    r.arrayOf(
        root->value(QStringLiteral("tags")), QStringLiteral("tags"), snapshot.tags,
        [&r](const QJsonValue& v, const QString& where, DataSnapshot::Tag& tag) {
            const auto o = r.object(
                v, where, {QStringLiteral("name"), QStringLiteral("titleSets"), QStringLiteral("sentences")});
            if (!o)
                return;
            r.text(o->value(QStringLiteral("name")), Reader::child(where, QStringLiteral("name")), &tag.name);
            r.arrayOf(o->value(QStringLiteral("titleSets")),
                      Reader::child(where, QStringLiteral("titleSets")), tag.titleSets,
                      [&r](const QJsonValue& sv, const QString& sw, auto& set) {
                          r.arrayOf(sv, sw, set, [&r](const QJsonValue& gv, const QString& gw, auto& group) {
                              r.texts(gv, gw, group);
                          });
                      });
            r.arrayOf(
                o->value(QStringLiteral("sentences")), Reader::child(where, QStringLiteral("sentences")),
                tag.sentences,
                [&r](const QJsonValue& wv, const QString& ww, auto& wordings) { r.texts(wv, ww, wordings); });
        });
    r.arrayOf(root->value(QStringLiteral("info")), QStringLiteral("info"), snapshot.info,
              [&r](const QJsonValue& v, const QString& where, auto& group) { r.texts(v, where, group); });
    r.arrayOf(
        root->value(QStringLiteral("links")), QStringLiteral("links"), snapshot.links,
        [&r](const QJsonValue& v, const QString& where, DataSnapshot::Link& l) {
            r.textMembers(v, where, {{QStringLiteral("name"), &l.name}, {QStringLiteral("url"), &l.url}});
        });
    r.texts(root->value(QStringLiteral("keywords")), QStringLiteral("keywords"), snapshot.keywords);
    r.arrayOf(root->value(QStringLiteral("accounts")), QStringLiteral("accounts"), snapshot.accounts,
              [&r](const QJsonValue& v, const QString& where, DataSnapshot::Account& a) {
                  r.textMembers(v, where,
                                {{QStringLiteral("label"), &a.label},
                                 {QStringLiteral("user"), &a.user},
                                 {QStringLiteral("password"), &a.password},
                                 {QStringLiteral("mailbox"), &a.mailbox}});
              });
    r.texts(root->value(QStringLiteral("clippings")), QStringLiteral("clippings"), snapshot.clippings);

    // The GBK and slot checks run over every field, including ones a structural problem left
    // unread, so extra messages can appear for them.
    for (const DataSnapshot::Field& f : snapshot.fields()) {
        if (const auto why = unfit(*f.text, f.place))
            r.problem(f.where, *why);
    }
    // A streamed array is left empty in the document's value; anything else
    // in its place is not an array.
    *hasPostings = root->contains(QStringLiteral("postings"));
    // A streamed array is left empty in the parsed document, so only its type can be checked here.
    if (*hasPostings && !root->value(QStringLiteral("postings")).isArray())
        r.problem(QStringLiteral("postings"), QStringLiteral("应为数组"));
    // Any new problem, including those raised while streaming, voids the result even though
    // postings may already have gone to the callback.
    if (problems->size() != before)
        return std::nullopt;
    return snapshot;
}

} // namespace DataDocument
