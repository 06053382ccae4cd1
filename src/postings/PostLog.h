#pragma once

#include "core/JoinedTexts.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <unordered_set>
#include <vector>

// What was posted: a title or an article.
enum class PostKind
{
    Title,
    Article,
};

// One text copied or printed for posting.
struct Posting
{
    QDateTime time; // UTC
    int tag = 0;    // 1 to 100
    PostKind kind = PostKind::Title;
    QString text;

    bool operator==(const Posting&) const = default;
};

// How often a text was posted: `times` 0 means never.
struct PostedMark
{
    qint64 times = 0;
    QDateTime last; // UTC, the latest posting
};

// Which postings a listing or a clearing takes.
struct PostingFilter
{
    int tag = 0;       // 0: every tag
    QDateTime since{}; // invalid: from the first
};

// The posting log: every title and article the user copied or printed for
// posting, in the SQLite database "PostLog.sqlite" of the data directory
// (WAL, one table of postings with an index on a digest of the text). The
// seven data files never need it: a log that is missing is created on the
// first posting, and one that is damaged or locked is told (each call returns
// why it failed, in Chinese, naming the file) while generation goes on.
//
// The file follows the data files' rules: it lives in the data directory,
// owner-only (0600, its -wal and -shm files alike), and a link leading out of
// the directory is refused. A damaged file is never replaced behind the
// user's back: repair() does it when asked, and keeps the old bytes under
// another name.
//
// An import brings its postings together with the seven files: it writes
// them as a staged file (stagedName()) into the same all-or-nothing commit,
// and the staged file is applied to the log in one transaction by whoever
// uses the log next (the import itself, at once). Applied, it merges (each
// posting added unless the log holds it already: same time, tag, kind and
// text) or replaces the log. Every call first finishes a stopped change of
// the data directory and applies a staged file it finds, so no call sees
// the old log beside the new files, and nothing a call does is undone by a
// change finished later.
//
// Each object keeps its own connection, opened on first use; several
// processes may record at once (SQLite's own locking, waiting a while for
// each other).
class PostLog
{
public:
    // The log of the data directory `dir`.
    explicit PostLog(const QString& dir);
    ~PostLog();
    PostLog(const PostLog&) = delete;
    PostLog& operator=(const PostLog&) = delete;

    static QString fileName() { return QStringLiteral("PostLog.sqlite"); }
    static QString stagedName();
    QString path() const;

    // Each call below returns an empty string when it succeeded, otherwise
    // why not, for the user.

    // Adds postings at `when` (now by default), all in one transaction.
    QString record(int tag, PostKind kind, const QString& text, const QDateTime& when = {});
    QString recordAll(const QList<Posting>& postings);
    // How often `text` of `kind` was posted, from any tag. A missing log
    // has posted nothing and is not created.
    QString markOf(PostKind kind, const QString& text, PostedMark* mark);
    // The postings the filter takes, newest first, one by one to `visit`
    // (false stops).
    QString history(const PostingFilter& filter, const std::function<bool(const Posting&)>& visit);
    // How many postings the filter takes.
    QString count(const PostingFilter& filter, qint64* count);
    // Removes the postings the filter takes; `removed` how many.
    QString clear(const PostingFilter& filter, qint64* removed);

    // Of the distinct `texts` of one tag (an exact count), which were posted.
    // `unposted` gets the number (JoinedTexts::at) of each one never posted.
    // `posted` how many were.
    QString splitPosted(PostKind kind, const JoinedTexts& texts, quint64* posted,
                        const std::function<void(quint64 index)>& unposted = {});
    // The distinct texts of `kind` posted from `tag` (0: from any tag).
    QString distinctPosted(PostKind kind, int tag, qint64* count);
    // A test for "posted before" fast enough to run on every draw of a batch:
    // the digests of the texts of `kind` posted so far, each hit checked
    // against the text itself. Empty when nothing of `kind` was posted.
    QString postedTest(PostKind kind, std::function<bool(const QString& text)>* test);

    enum class Health
    {
        Missing, // no log yet
        Sound,
        Damaged,  // the file is not a usable log: `why` says how
        Unusable, // it cannot be looked at now (locked, no access): `why` says why
    };
    // Looks at the whole file (SQLite's integrity check).
    Health health(QString* why);
    // Replaces a damaged log by an empty one, keeping the damaged file as
    // `keptAs` (a name beside it). A sound or missing log is left as it is.
    QString repair(QString* keptAs);

    // The postings as the exported document carries them: an array of
    // {"kind", "tag", "text", "time"} objects, oldest first.
    static QJsonArray toJson(const QList<Posting>& postings);
    static QJsonObject toJson(const Posting& posting);
    // Reads such an array; problems are added to `problems` as
    // "postings[3].kind：…" and nothing is returned then.
    static std::optional<QList<Posting>> fromJson(const QJsonValue& value, QStringList* problems);
    // One posting of such an array, found at `where` ("postings[3]").
    static std::optional<Posting> fromJson(const QJsonValue& value, const QString& where,
                                           QStringList* problems);
    // Every posting, oldest first.
    QString readAll(QList<Posting>* postings);
    // Every posting, oldest first, one by one to `visit` (false stops).
    // `settled` is called once the postings to be read are fixed: what is
    // recorded from then on is not among them, so a caller may let go of
    // the data directory then, while it goes on reading.
    QString eachPosting(const std::function<void()>& settled,
                        const std::function<bool(const Posting&)>& visit);

    // What a staged import does to the log.
    enum class ImportMode
    {
        Merge,   // adds the postings the log does not hold yet
        Replace, // the log becomes the postings
    };
    // The staged file: a first line naming the mode, then one posting per
    // line as a JSON object, oldest first.
    static QByteArray stagedHead(ImportMode mode);
    static QByteArray stagedLine(const Posting& posting);
    static QByteArray stagedBytes(const QList<Posting>& postings, ImportMode mode);
    // What applying a staged file did.
    struct ImportOutcome
    {
        bool applied = false; // there was one, and it is in the log now
        ImportMode mode = ImportMode::Merge;
        qint64 added = 0;    // postings added to the log
        qint64 kept = 0;     // postings of the file the log held already (merged once)
        qint64 replaced = 0; // postings the log held before it was replaced
    };
    // Applies a staged file left in the directory, if any.
    QString applyStaged(ImportOutcome* outcome = nullptr);

    // The digest the log keeps beside each text: the first 64 bits of its
    // UTF-8 SHA-256, as a signed integer (SQLite's own).
    static qint64 digestOf(const QString& text);

    static QString kindName(PostKind kind);

private:
    // Opens the connection (creating the file when `create`); false with
    // `problem` set when it cannot, or, without `create`, when there is no
    // log yet (problem empty then).
    bool open(bool create, QString* problem);
    // A stopped change of the data directory finished and a staged file
    // applied, then the connection opened, as open() says.
    bool ready(bool create, QString* problem);
    class QSqlQuery query() const;
    // Runs a query whose one row holds a count.
    QString countOf(class QSqlQuery& q, qint64* count) const;
    void close();
    QString failed(const QString& what, const QString& reason) const;
    QString sqlFailure(const QString& what, const class QSqlError& error) const;
    // Puts the staged postings of `source` (past its first line) into the
    // log as `mode` says, in one transaction, then removes the staged file
    // `staged`. Nothing changes when any line is not a posting.
    QString applyStagedFrom(class QIODevice& source, const QString& staged, ImportMode mode,
                            ImportOutcome* outcome);
    QString importStaged(class QIODevice& source, const QString& staged, ImportMode mode,
                         ImportOutcome* outcome);

    QString m_dir;
    QString m_connection;
    bool m_open = false;
    mutable bool m_damaged = false; // the last failure said the file is no database
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
