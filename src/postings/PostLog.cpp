/*
 * Keeps a record of posted titles and articles in an SQLite database in the data directory. It
 * answers whether a text was posted, and lists, counts, clears, checks, repairs and imports these
 * records, converting postings to and from JSON. Every public call first goes through ready(),
 * which finishes a half-done change of the data directory, applies an import staged there as a
 * file, and only then opens the database. Each object uses a Qt connection name of its own and
 * keeps the connection while the file on disk stays the same one. Failures come back as a message,
 * and an empty message means success, so reading a log that does not exist yet succeeds with
 * nothing found.
 */
#include "postings/PostLog.h"

#include "core/DataDirAccess.h"
#include "core/DataFiles.h"
#include "core/DirectoryEntries.h"
#include "core/FileSafety.h"
#include "core/FileSetCommit.h"
#include "core/SystemError.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>
#include <atomic>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a call waits for another process that holds the log (SQLite's
// busy timeout) before it gives up and says so.
constexpr int BusyWaitMs = 3000;

// SQLite's result codes that mean the file is not a usable database.
const QStringList DamagedCodes = {QStringLiteral("11"), QStringLiteral("26")};
// ... and that another connection holds it.
const QStringList LockedCodes = {QStringLiteral("5"), QStringLiteral("6")};

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Every stored time is UTC in one fixed form with milliseconds and a trailing Z, so comparing the
// text in SQL (ORDER BY time, MAX(time), time >= ?) follows time order; a local 10:30:00 in a
// UTC+8 zone is stored as 02:30:00.000Z.
QString timeText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime timeFrom(const QString& text)
{
    // The form with milliseconds is tried first, then plain ISO; text that matches neither stays
    // invalid after the conversion to UTC, and callers test isValid().
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    return t.toUTC();
}

std::optional<PostKind> kindFrom(const QString& name)
{
    if (name == QStringLiteral("title"))
        return PostKind::Title;
    if (name == QStringLiteral("article"))
        return PostKind::Article;
    return std::nullopt;
}

// The posting of the current row of a query of time, tag, kind and text.
Posting postingAt(const QSqlQuery& q)
{
    // A stored kind other than the two names kindName() writes reads as Title; the table's CHECK
    // keeps the log itself to those two.
    return {timeFrom(q.value(0).toString()), q.value(1).toInt(),
            kindFrom(q.value(2).toString()).value_or(PostKind::Title), q.value(3).toString()};
}

// The values of "INSERT INTO postings (time, tag, kind, text, digest)".
void bindPosting(QSqlQuery& q, const Posting& p)
{
    q.addBindValue(timeText(p.time));
    q.addBindValue(p.tag);
    q.addBindValue(PostLog::kindName(p.kind));
    // A null string is bound as an empty text, so the NOT NULL column never receives SQL NULL;
    // digestOf() gives the same digest for a null string and an empty one.
    q.addBindValue(p.text.isNull() ? QStringLiteral("") : p.text);
    q.addBindValue(PostLog::digestOf(p.text));
}

// Syncs the directory, so that a name removed or added in it stays so.
void syncDir(const QString& dir)
{
    // O_DIRECTORY makes the open fail on anything but a directory; a failed open or sync is passed
    // over, because the renames themselves have already been done.
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

// The WHERE clause of a filter, its values bound in order by bindFilter().
QString whereOf(const PostingFilter& filter)
{
    // Worked: tag 3 with a valid since gives " WHERE tag = ? AND time >= ?", and bindFilter()
    // binds 3 and then the time text in that order; a tag of 0 or less and an invalid since add no
    // condition, so every posting matches.
    QStringList parts;
    if (filter.tag > 0)
        parts.append(QStringLiteral("tag = ?"));
    if (filter.since.isValid())
        parts.append(QStringLiteral("time >= ?"));
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

void bindFilter(QSqlQuery& query, const PostingFilter& filter)
{
    if (filter.tag > 0)
        query.addBindValue(filter.tag);
    if (filter.since.isValid())
        query.addBindValue(timeText(filter.since));
}

} // namespace

PostLog::PostLog(const QString& dir) : m_dir(dir)
{
    // The counter is shared by every PostLog in the process, so two logs, even on one directory,
    // never share a Qt connection name; it is atomic so that objects made on different threads
    // still get distinct numbers.
    static std::atomic<quint64> serial{0};
    m_connection = QStringLiteral("morrowleaf-postlog-%1").arg(++serial);
}

PostLog::~PostLog()
{
    close();
}

QString PostLog::path() const
{
    return QDir(m_dir).filePath(fileName());
}

QString PostLog::kindName(PostKind kind)
{
    return kind == PostKind::Title ? QStringLiteral("title") : QStringLiteral("article");
}

qint64 PostLog::digestOf(const QString& text)
{
    // The digest is the first eight bytes of the text's SHA-256, read big-endian as a signed
    // 64-bit number, so it fits an indexed INTEGER column; it only narrows a search, and each
    // lookup here compares the text as well.
    const QByteArray sha = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    return qFromBigEndian<qint64>(sha.constData());
}

QString PostLog::failed(const QString& what, const QString& reason) const
{
    return QStringLiteral("%1 %2：%3").arg(what, native(path()), reason);
}

QString PostLog::sqlFailure(const QString& what, const QSqlError& error) const
{
    // Every call sets m_damaged to whether this error's code is in DamagedCodes, so health() reads
    // the verdict of the last failure only. The reason is the database's own text when it gives
    // one, and Qt's text otherwise. BusyWaitMs of 3000 is shown as 3 seconds.
    const QString code = error.nativeErrorCode();
    const QString reason = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    m_damaged = DamagedCodes.contains(code);
    if (m_damaged)
        return QStringLiteral(
                   "发布记录 %1：已损坏（%2）。标题和文章照常生成，但不再记录、也不标记发布过的文本；"
                   "运行 morrowleaf-cli history --repair 可换成新的空记录（损坏的文件会改名保留）")
            .arg(native(path()), reason);
    if (LockedCodes.contains(code))
        return QStringLiteral(
                   "发布记录 %1：正被另一个程序占用，等了 %2 秒仍未放开（%3），%4没有完成，请稍后再试")
            .arg(native(path()))
            .arg(BusyWaitMs / 1000)
            .arg(reason, what);
    return QStringLiteral("发布记录 %1：出错（%2），%3没有完成").arg(native(path()), reason, what);
}

void PostLog::close()
{
    // Nothing is done when this object never opened and Qt holds no connection of its name.
    if (!m_open && !QSqlDatabase::contains(m_connection))
        return;
    {
        // The handle lives in its own block so that it is destroyed before removeDatabase(), which
        // Qt expects of a connection it removes.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_open = false;
}

bool PostLog::open(bool create, QString* problem)
{
    // A false result with an empty problem means there is simply no log to read: the directory or
    // the file is absent and create is false.
    problem->clear();
    if (m_dir.isEmpty()) {
        *problem = QStringLiteral("无法使用发布记录：数据目录尚未确定");
        return false;
    }
    const QString file = path();
    if (create && !QFileInfo(m_dir).isDir()) {
        const QString parent = QFileInfo(QFileInfo(m_dir).absoluteFilePath()).absolutePath();
        // With create, a missing data directory is made: its parents with default modes, the
        // directory itself owner-only (0700).
        if ((!QFileInfo(parent).isDir() && !QDir().mkpath(parent)) ||
            ::mkdir(QFile::encodeName(m_dir).constData(), 0700) != 0) {
            *problem = QStringLiteral("无法创建数据目录 %1：%2").arg(native(m_dir), systemErrorText(errno));
            return false;
        }
    }
    // This is also reached when create is false: a directory that does not exist holds no
    // postings, which is not a problem.
    if (!QFileInfo(m_dir).isDir())
        return false; // nothing to read yet
    StoreTarget target = resolveStoreFile(file);
    if (!target.problem.isEmpty()) {
        *problem = failed(QStringLiteral("无法使用发布记录"), target.problem);
        return false;
    }
    if (!target.exists) {
        if (!create)
            return false;
        // Made here, owner-only, so that SQLite's -wal and -shm files, which
        // take the database's mode, are owner-only too.
        const int fd = ::open(QFile::encodeName(file).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // EEXIST means the file appeared between the check and the open, made by another process;
        // that is accepted, and the file is resolved again in either case before it is used.
        if (fd < 0 && errno != EEXIST) {
            *problem = failed(QStringLiteral("无法创建发布记录"), systemErrorText(errno));
            return false;
        }
        if (fd >= 0)
            ::close(fd);
        target = resolveStoreFile(file);
        if (!target.problem.isEmpty()) {
            *problem = failed(QStringLiteral("无法使用发布记录"), target.problem);
            return false;
        }
    }
    struct stat st;
    // The device and inode identify the file itself, whatever its name; they are compared with
    // those of the open connection below, and stored once an open succeeds.
    if (::stat(QFile::encodeName(target.path).constData(), &st) != 0) {
        *problem = failed(QStringLiteral("无法使用发布记录"), systemErrorText(errno));
        return false;
    }
    // The same file as last time: the connection goes on. A file replaced
    // since (a repair by another process) is opened afresh.
    if (m_open && st.st_dev == m_device && st.st_ino == m_inode)
        return true;
    close();
    // The check comes before addDatabase(), so a system without the SQLite plug-in gets a message
    // naming the package instead of a failed open.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        *problem = QStringLiteral("无法使用发布记录：缺少 Qt 的 SQLite 驱动（软件包 libqt6sql6-sqlite）");
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(target.path);
        // With the busy timeout, a call waits up to BusyWaitMs for another process's lock before
        // it fails with the "held by another program" message from sqlFailure().
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyWaitMs));
        if (!db.open()) {
            *problem = sqlFailure(QStringLiteral("打开"), db.lastError());
        } else {
            QSqlQuery q(db);
            const char* setup[] = {
                "PRAGMA journal_mode = WAL",
                // A posting is in the write-ahead log when its call returns:
                // it outlives a crash or a kill of the program; only a power
                // cut may take back the last ones (never the file's
                // soundness). A sync per posting (FULL) costs a copy click
                // some milliseconds on an ordinary disk.
                "PRAGMA synchronous = NORMAL",
                "CREATE TABLE IF NOT EXISTS postings ("
                " id INTEGER PRIMARY KEY,"
                " time TEXT NOT NULL,"
                " tag INTEGER NOT NULL,"
                " kind TEXT NOT NULL CHECK (kind IN ('title', 'article')),"
                " text TEXT NOT NULL,"
                " digest INTEGER NOT NULL)",
                "CREATE INDEX IF NOT EXISTS postings_digest ON postings (digest)",
                // Listings and exports go by time, and an import finds the
                // postings the log holds by their time.
                "CREATE INDEX IF NOT EXISTS postings_time ON postings (time)",
            };
            // The statements run in order and stop at the first failure; thanks to the IF NOT
            // EXISTS forms, opening a log that was already set up changes nothing.
            for (const char* statement : setup) {
                if (!q.exec(QString::fromLatin1(statement))) {
                    *problem = sqlFailure(QStringLiteral("打开"), q.lastError());
                    break;
                }
            }
        }
    }
    // On any failure the connection is removed again, so m_open stays false and the next call
    // starts afresh; the handle's block has already ended, so the removal finds the connection
    // unused.
    if (!problem->isEmpty()) {
        QSqlDatabase::removeDatabase(m_connection);
        return false;
    }
    m_open = true;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    return true;
}

QString PostLog::stagedName()
{
    return DataFiles::stagedPostingsName();
}

bool PostLog::ready(bool create, QString* problem)
{
    // Create is true only when recording. Reads pass false, so unless a staged import is waiting
    // they make neither a data directory nor a log.
    problem->clear();
    // A change of the data directory that a writer left half done (an import
    // stopped among its renames) is finished first: it may bring postings,
    // and what is read or cleared now must not be undone when it is finished.
    if (!m_dir.isEmpty() && FileSetCommit::hasJournal(m_dir)) {
        DataDirAccess access(m_dir);
        // forWriting() finishes the stopped change, or gives the reason it cannot be finished.
        if (const QString unfinished = access.forWriting(); !unfinished.isEmpty()) {
            *problem = failed(QStringLiteral("无法使用发布记录"), unfinished);
            return false;
        }
    }
    *problem = applyStaged();
    // open() runs only when applying the staged file succeeded; a false result with an empty
    // problem still means that no log exists yet.
    return problem->isEmpty() && open(create, problem);
}

QSqlQuery PostLog::query() const
{
    // No connection is opened here: the query runs on the connection that ready() has already
    // opened for this log.
    return QSqlQuery(QSqlDatabase::database(m_connection, false));
}

QString PostLog::countOf(QSqlQuery& q, qint64* count) const
{
    if (!q.exec() || !q.next())
        return sqlFailure(QStringLiteral("读取发布记录"), q.lastError());
    *count = q.value(0).toLongLong();
    return {};
}

QString PostLog::record(int tag, PostKind kind, const QString& text, const QDateTime& when)
{
    // An invalid time stands for the present moment, in UTC.
    return recordAll({Posting{when.isValid() ? when : QDateTime::currentDateTimeUtc(), tag, kind, text}});
}

QString PostLog::recordAll(const QList<Posting>& postings)
{
    QString problem;
    // The only caller of ready() with create, so recording makes the directory and the log on
    // first use. All postings go in one transaction, so a failed insert rolls back those before
    // it.
    if (!ready(true, &problem))
        return problem;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const QString what = QStringLiteral("记录发布");
    if (!db.transaction())
        return sqlFailure(what, db.lastError());
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO postings (time, tag, kind, text, digest) VALUES (?, ?, ?, ?, ?)"));
    for (const Posting& p : postings) {
        bindPosting(q, p);
        if (!q.exec()) {
            const QString failure = sqlFailure(what, q.lastError());
            db.rollback();
            return failure;
        }
    }
    if (!db.commit()) {
        // The message is taken before the rollback, which could replace the connection's last
        // error with its own.
        const QString failure = sqlFailure(what, db.lastError());
        db.rollback();
        return failure;
    }
    return {};
}

QString PostLog::markOf(PostKind kind, const QString& text, PostedMark* mark)
{
    *mark = {};
    QString problem;
    // With no log yet, ready() fails with an empty problem, and the call succeeds with the zero
    // mark already set.
    if (!ready(false, &problem))
        return problem;
    QSqlQuery q = query();
    // The digest lets the index narrow the rows and the text confirms them; MAX over the
    // fixed-form UTC text gives the latest time.
    q.prepare(QStringLiteral(
        "SELECT COUNT(*), MAX(time) FROM postings WHERE digest = ? AND kind = ? AND text = ?"));
    q.addBindValue(digestOf(text));
    q.addBindValue(kindName(kind));
    q.addBindValue(text.isNull() ? QStringLiteral("") : text);
    if (!q.exec() || !q.next())
        return sqlFailure(QStringLiteral("查找发布记录"), q.lastError());
    mark->times = q.value(0).toLongLong();
    if (mark->times > 0)
        mark->last = timeFrom(q.value(1).toString());
    return {};
}

QString PostLog::history(const PostingFilter& filter, const std::function<bool(const Posting&)>& visit)
{
    QString problem;
    if (!ready(false, &problem))
        return problem;
    QSqlQuery q = query();
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT time, tag, kind, text FROM postings") + whereOf(filter) +
              QStringLiteral(" ORDER BY time DESC, id DESC"));
    bindFilter(q, filter);
    if (!q.exec())
        return sqlFailure(QStringLiteral("读取发布记录"), q.lastError());
    // A visit returning false stops the reading without a problem; a failure partway, after some
    // visits, is still reported.
    while (q.next()) {
        if (!visit(postingAt(q)))
            return {};
    }
    if (q.lastError().isValid())
        return sqlFailure(QStringLiteral("读取发布记录"), q.lastError());
    return {};
}

QString PostLog::count(const PostingFilter& filter, qint64* count)
{
    *count = 0;
    QString problem;
    if (!ready(false, &problem))
        return problem;
    QSqlQuery q = query();
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM postings") + whereOf(filter));
    bindFilter(q, filter);
    return countOf(q, count);
}

QString PostLog::clear(const PostingFilter& filter, qint64* removed)
{
    *removed = 0;
    QString problem;
    if (!ready(false, &problem))
        return problem;
    QSqlQuery q = query();
    // An empty filter deletes every posting; the number removed is SQLite's count of changed rows.
    q.prepare(QStringLiteral("DELETE FROM postings") + whereOf(filter));
    bindFilter(q, filter);
    if (!q.exec())
        return sqlFailure(QStringLiteral("清除发布记录"), q.lastError());
    *removed = q.numRowsAffected();
    return {};
}

// The test stays empty both when there is no log and when no posting of this kind exists, and
// splitPosted() reads an empty test as "nothing posted". Otherwise the function holds the kind's
// digests in memory and asks the database only when a text's digest is among them.
QString PostLog::postedTest(PostKind kind, std::function<bool(const QString&)>* test)
{
    *test = {};
    QString problem;
    if (!ready(false, &problem))
        return problem;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    auto digests = std::make_shared<std::unordered_set<qint64>>();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT DISTINCT digest FROM postings WHERE kind = ?"));
    q.addBindValue(kindName(kind));
    if (!q.exec())
        return sqlFailure(QStringLiteral("读取发布记录"), q.lastError());
    while (q.next())
        digests->insert(q.value(0).toLongLong());
    if (digests->empty())
        return {};
    // A digest seen is checked against the text itself: equal digests of
    // different texts are rare, never impossible.
    auto exact = std::make_shared<QSqlQuery>(db);
    exact->prepare(
        QStringLiteral("SELECT 1 FROM postings WHERE digest = ? AND kind = ? AND text = ? LIMIT 1"));
    const QString kindText = kindName(kind);
    *test = [digests, exact, kindText](const QString& text) {
        const qint64 digest = digestOf(text);
        if (!digests->contains(digest))
            return false;
        exact->addBindValue(digest);
        exact->addBindValue(kindText);
        exact->addBindValue(text);
        const bool found = exact->exec() && exact->next();
        // finish() ends the statement after each lookup, so no read stays open between calls.
        exact->finish();
        return found;
    };
    return {};
}

QString PostLog::splitPosted(PostKind kind, const JoinedTexts& texts, quint64* posted,
                             const std::function<void(quint64)>& unposted)
{
    *posted = 0;
    std::function<bool(const QString&)> wasPosted;
    if (const QString problem = postedTest(kind, &wasPosted); !problem.isEmpty())
        return problem;
    const quint64 n = texts.count();
    // No test means no posting of this kind: every index goes to unposted, and posted stays 0.
    if (!wasPosted) {
        for (quint64 i = 0; unposted && i < n; ++i)
            unposted(i);
        return {};
    }
    // Worked: of five texts where the second and fourth were posted, posted ends at 2, and
    // unposted is called with 0, 2 and 4, in that order.
    for (quint64 i = 0; i < n; ++i) {
        if (wasPosted(texts.at(i)))
            ++*posted;
        else if (unposted)
            unposted(i);
    }
    return {};
}

QString PostLog::distinctPosted(PostKind kind, int tag, qint64* count)
{
    *count = 0;
    QString problem;
    if (!ready(false, &problem))
        return problem;
    QSqlQuery q = query();
    // Equal texts count once, whatever their tags or times. When tag is above 0, the extra
    // condition and its bound value are added together, so the placeholders stay in step.
    q.prepare(
        QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT digest, text FROM postings WHERE kind = ?%1)")
            .arg(tag > 0 ? QStringLiteral(" AND tag = ?") : QString()));
    q.addBindValue(kindName(kind));
    if (tag > 0)
        q.addBindValue(tag);
    return countOf(q, count);
}

PostLog::Health PostLog::health(QString* why)
{
    why->clear();
    // Missing when no entry of the name exists; a link that points nowhere still counts as
    // present, so it is reported instead of being taken for no log. m_damaged is cleared first, so
    // the verdict comes only from this call's failures.
    if (!QFileInfo::exists(path()) && !QFileInfo(path()).isSymLink())
        return Health::Missing;
    QString problem;
    m_damaged = false;
    if (!open(false, &problem)) {
        *why = problem;
        // When open() fails with no problem there is nothing to open. Otherwise the last
        // sqlFailure() decides between Damaged and Unusable, and a problem from outside SQLite
        // leaves Unusable.
        return problem.isEmpty() ? Health::Missing : m_damaged ? Health::Damaged : Health::Unusable;
    }
    QSqlQuery q = query();
    if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
        *why = sqlFailure(QStringLiteral("检查"), q.lastError());
        return m_damaged ? Health::Damaged : Health::Unusable;
    }
    QStringList findings;
    while (q.next())
        findings.append(q.value(0).toString());
    // A sound database answers quick_check with the single row "ok"; anything else counts as
    // damage, and the first three findings are reported.
    if (findings != QStringList{QStringLiteral("ok")}) {
        *why = failed(QStringLiteral("发布记录已损坏"), findings.mid(0, 3).join(QStringLiteral("；")));
        return Health::Damaged;
    }
    return Health::Sound;
}

QString PostLog::repair(QString* keptAs)
{
    keptAs->clear();
    // The work runs under the writer lock. Only a Damaged log is replaced; any other health
    // returns with no message and nothing changed.
    DataDirAccess access(m_dir);
    if (const QString problem = access.forWriting(); !problem.isEmpty())
        return failed(QStringLiteral("无法修复发布记录"), problem);
    QString why;
    if (health(&why) != Health::Damaged)
        return {};
    const StoreTarget target = resolveStoreFile(path());
    if (!target.problem.isEmpty() || !target.exists)
        return why; // not a file we may replace: the user must look
    // This object's connection lets go of the file before the file is renamed.
    close();
    // The damaged file keeps its name, with ".damaged-" and the local time as yyyyMMdd-HHmmss
    // appended, and stays beside the new log.
    const QString kept =
        QStringLiteral("%1.damaged-%2")
            .arg(target.path, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    if (::rename(QFile::encodeName(target.path).constData(), QFile::encodeName(kept).constData()) != 0)
        return failed(QStringLiteral("无法修复发布记录"), systemErrorText(errno));
    // Its journal files belong to the damaged file: they go with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        const QByteArray from = QFile::encodeName(target.path + QLatin1String(suffix));
        if (QFileInfo::exists(QString::fromLocal8Bit(from)))
            (void)::rename(from.constData(), QFile::encodeName(kept + QLatin1String(suffix)).constData());
    }
    // The renames are made durable before a new log is created under the old name.
    syncDir(m_dir);
    *keptAs = kept;
    QString problem;
    // open(true) makes an empty log in the old file's place, and its setup statements give it the
    // table and the indexes.
    if (!open(true, &problem))
        return problem;
    return {};
}

QJsonObject PostLog::toJson(const Posting& p)
{
    // The time is written in the stored UTC form, so an exported posting reads back through
    // fromJson(), which requires the trailing Z.
    return QJsonObject{{QStringLiteral("kind"), kindName(p.kind)},
                       {QStringLiteral("tag"), p.tag},
                       {QStringLiteral("text"), p.text},
                       {QStringLiteral("time"), timeText(p.time)}};
}

QJsonArray PostLog::toJson(const QList<Posting>& postings)
{
    QJsonArray array;
    for (const Posting& p : postings)
        array.append(toJson(p));
    return array;
}

std::optional<Posting> PostLog::fromJson(const QJsonValue& value, const QString& where, QStringList* problems)
{
    // Every problem of one posting is collected, each prefixed with its place (where, where.tag
    // and so on), before nullopt is returned; the message thus lists everything wrong, not only
    // the first fault.
    const qsizetype before = problems->size();
    const auto problem = [&](const QString& place, const QString& what) {
        problems->append(place + QStringLiteral("：") + what);
    };
    if (!value.isObject()) {
        problem(where, QStringLiteral("应为对象"));
        return std::nullopt;
    }
    const QJsonObject o = value.toObject();
    static const QStringList keys{QStringLiteral("kind"), QStringLiteral("tag"), QStringLiteral("text"),
                                  QStringLiteral("time")};
    // Any key besides the four is a problem as well, so a misspelt key is refused rather than
    // dropped.
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!keys.contains(it.key()))
            problem(where, QStringLiteral("未知的键 “%1”").arg(it.key()));
    }
    Posting p;
    const std::optional<PostKind> kind = kindFrom(o.value(QStringLiteral("kind")).toString());
    if (!kind)
        problem(where + QStringLiteral(".kind"), QStringLiteral("应为 \"title\" 或 \"article\""));
    else
        p.kind = *kind;
    // Compared as a number first: a value past what an int holds is a
    // problem like any other, never converted.
    const QJsonValue tag = o.value(QStringLiteral("tag"));
    const double t = tag.isDouble() ? tag.toDouble() : -1;
    // Worked: 3 and 3.0 give tag 3; 2.5 fails the floor test; 0 and 101 fail the range; a string
    // "3" or a missing tag becomes -1 and fails; NaN fails because every comparison with it is
    // false.
    if (!(t >= 1 && t <= 100) || t != std::floor(t))
        problem(where + QStringLiteral(".tag"), QStringLiteral("应为 1 到 100 的整数"));
    else
        p.tag = int(t);
    if (!o.value(QStringLiteral("text")).isString())
        problem(where + QStringLiteral(".text"), QStringLiteral("应为字符串"));
    else
        p.text = o.value(QStringLiteral("text")).toString();
    const QJsonValue time = o.value(QStringLiteral("time"));
    p.time = timeFrom(time.toString());
    // Only a time ending in Z passes, so a time with an offset such as +08:00 is refused even
    // though it parses; a missing time gives an empty string, which is invalid.
    if (!time.isString() || !p.time.isValid() || !time.toString().endsWith(QLatin1Char('Z')))
        problem(where + QStringLiteral(".time"),
                QStringLiteral("应为 UTC 时间，如 \"2026-12-15T02:30:00.000Z\""));
    if (problems->size() != before)
        return std::nullopt;
    return p;
}

std::optional<QList<Posting>> PostLog::fromJson(const QJsonValue& value, QStringList* problems)
{
    if (!value.isArray()) {
        problems->append(QStringLiteral("postings：应为数组"));
        return std::nullopt;
    }
    const qsizetype before = problems->size();
    QList<Posting> postings;
    const QJsonArray array = value.toArray();
    // Each element is checked even after a bad one, at places postings[0], postings[1] and so on;
    // one bad element makes the whole array nullopt.
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (const std::optional<Posting> p =
                fromJson(array[i], QStringLiteral("postings[%1]").arg(i), problems))
            postings.append(*p);
    }
    if (problems->size() != before)
        return std::nullopt;
    return postings;
}

QString PostLog::readAll(QList<Posting>* postings)
{
    postings->clear();
    QList<Posting> newestFirst;
    const QString problem = history({}, [&](const Posting& p) {
        newestFirst.append(p);
        return true;
    });
    // history() gives newest first, so the list is turned round and postings end up oldest first;
    // after a failed read they hold what was read before the failure, alongside the problem.
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it)
        postings->append(*it);
    return problem;
}

QString PostLog::eachPosting(const std::function<void()>& settled,
                             const std::function<bool(const Posting&)>& visit)
{
    QString problem;
    if (!ready(false, &problem)) {
        // settled is called once the set of rows is fixed: right away when there is no log, or
        // after the query's first step. It is not called when ready() or the query fails with a
        // problem.
        if (problem.isEmpty() && settled)
            settled(); // no log: nothing to read
        return problem;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const QString what = QStringLiteral("读取发布记录");
    // One read transaction: the rows are those of its first read.
    if (!db.transaction())
        return sqlFailure(what, db.lastError());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT time, tag, kind, text FROM postings ORDER BY time, id"))) {
        const QString failure = sqlFailure(what, q.lastError());
        db.rollback();
        return failure;
    }
    if (settled)
        settled();
    while (q.next()) {
        if (!visit(postingAt(q)))
            break;
    }
    const QString failure = q.lastError().isValid() ? sqlFailure(what, q.lastError()) : QString();
    q.finish();
    // The commit only ends the read. It runs whether the visits ran to the end or stopped early.
    db.commit();
    return failure;
}

namespace {

const QByteArray StagedHead = "morrowleaf-postings 1 ";
// A staged line is one posting; an exported posting is at most 1 MB.
constexpr qint64 StagedLineLimit = 4 * 1024 * 1024;

} // namespace

QByteArray PostLog::stagedHead(ImportMode mode)
{
    // Merge, for example, gives the line "morrowleaf-postings 1 merge" with its line break;
    // applyStaged() compares the whole first line with these two heads.
    return StagedHead + (mode == ImportMode::Merge ? "merge" : "replace") + '\n';
}

QByteArray PostLog::stagedLine(const Posting& posting)
{
    // The compact form escapes every line break inside the text.
    return QJsonDocument(toJson(posting)).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray PostLog::stagedBytes(const QList<Posting>& postings, ImportMode mode)
{
    QByteArray bytes = stagedHead(mode);
    for (const Posting& p : postings)
        bytes += stagedLine(p);
    return bytes;
}

QString PostLog::applyStagedFrom(QIODevice& source, const QString& staged, ImportMode mode,
                                 ImportOutcome* outcome)
{
    QString problem;
    if (!open(true, &problem))
        return problem;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // The whole import is one transaction: a bad line anywhere rolls back every insert and, for a
    // replacement, the deletion of the old postings.
    if (!db.transaction())
        return sqlFailure(QStringLiteral("导入发布记录"), db.lastError());
    ImportOutcome done;
    done.mode = mode;
    problem = importStaged(source, staged, mode, &done);
    if (problem.isEmpty() && !db.commit())
        problem = sqlFailure(QStringLiteral("导入发布记录"), db.lastError());
    if (!problem.isEmpty()) {
        db.rollback();
        return problem;
    }
    // The postings are in; should the staged file stay, applying it again
    // changes nothing (a merge keeps what the log holds, a replacement is the same).
    const DirectoryEntries dir(m_dir);
    // A removal that fails is reported even though the commit stands; outcome is written only
    // after both have succeeded.
    if (const QString reason = dir.remove(stagedName()); !reason.isEmpty())
        return QStringLiteral("无法删除已导入的发布记录 %1：%2").arg(native(staged), reason);
    dir.sync();
    done.applied = true;
    if (outcome)
        *outcome = done;
    return {};
}

QString PostLog::importStaged(QIODevice& file, const QString& name, ImportMode mode, ImportOutcome* outcome)
{
    const auto damaged = [&name](qint64 line, const QString& why) {
        return QStringLiteral("导入的发布记录 %1 无法读取（第 %2 行：%3），请重新导入")
            .arg(native(name))
            .arg(line)
            .arg(why);
    };
    const QString what = QStringLiteral("导入发布记录");
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    QSqlQuery last(db);
    // COALESCE gives 0 for an empty log, which then takes the straight path, as a replacement
    // does.
    qint64 lastId = 0; // the log's last posting before the import
    last.prepare(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM postings"));
    if (const QString failure = countOf(last, &lastId); !failure.isEmpty())
        return failure;
    // A replacement counts and deletes the old postings first; the deletion lasts only if every
    // line that follows imports.
    if (mode == ImportMode::Replace) {
        QSqlQuery old(db);
        old.prepare(QStringLiteral("SELECT COUNT(*) FROM postings"));
        if (const QString failure = countOf(old, &outcome->replaced); !failure.isEmpty())
            return failure;
        if (!q.exec(QStringLiteral("DELETE FROM postings")))
            return sqlFailure(what, q.lastError());
    }
    // Straight into the log when nothing there can be held already;
    // otherwise into a table of their own, merged from there.
    const bool straight = mode == ImportMode::Replace || lastId == 0;
    if (!straight) {
        // The temporary table lasts as long as the connection, so it is emptied before each use.
        for (const char* statement : {"CREATE TEMP TABLE IF NOT EXISTS staged_postings ("
                                      " id INTEGER PRIMARY KEY, time TEXT NOT NULL, tag INTEGER NOT NULL,"
                                      " kind TEXT NOT NULL, text TEXT NOT NULL, digest INTEGER NOT NULL)",
                                      "DELETE FROM temp.staged_postings"}) {
            if (!q.exec(QString::fromLatin1(statement)))
                return sqlFailure(what, q.lastError());
        }
    }
    q.prepare(QStringLiteral("INSERT INTO %1 (time, tag, kind, text, digest) VALUES (?, ?, ?, ?, ?)")
                  .arg(straight ? QStringLiteral("postings") : QStringLiteral("temp.staged_postings")));
    qint64 count = 0;
    for (qint64 line = 2;; ++line) {
        const QByteArray bytes = file.readLine(StagedLineLimit);
        // An empty read at the end of the file ends the loop; an empty read before the end is a
        // read error.
        if (bytes.isEmpty()) {
            if (!file.atEnd())
                return damaged(line, file.errorString());
            break;
        }
        // A line cut off at StagedLineLimit, or a last line without its break, has no line break
        // and is refused.
        if (!bytes.endsWith('\n'))
            return damaged(line, QStringLiteral("这一行没有结束"));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        QStringList problems;
        const std::optional<Posting> p = error.error == QJsonParseError::NoError
                                             ? fromJson(doc.object(), QStringLiteral("发布记录"), &problems)
                                             : std::nullopt;
        // The message is the parser's when the JSON is broken, and otherwise the first problem of
        // the posting.
        if (!p || !doc.isObject())
            return damaged(line,
                           error.error != QJsonParseError::NoError ? error.errorString() : problems.value(0));
        bindPosting(q, *p);
        if (!q.exec())
            return sqlFailure(what, q.lastError());
        ++count;
    }
    // In a straight import, every line in the file is added.
    if (straight) {
        outcome->added = count;
        return {};
    }
    // The n-th of equal postings in the file is added when the log held
    // fewer than n of them before: a posting the log holds is kept once, and
    // equal postings (one text posted twice in the same moment) keep their
    // number. Both are found by their time (a few postings share one), not
    // by their text (a title is posted thousands of times).
    if (!q.exec(
            QStringLiteral("CREATE INDEX IF NOT EXISTS temp.staged_postings_time ON staged_postings (time)")))
        return sqlFailure(what, q.lastError());
    const QString equal =
        QStringLiteral(" WHERE time = ? AND digest = ? AND tag = ? AND kind = ? AND text = ?");
    QSqlQuery held(db);
    // held counts equal postings among those the log held before the import (id <= lastId), so
    // rows this merge adds are never counted as held; earlier counts equal rows that come before
    // this one in the file.
    held.prepare(QStringLiteral("SELECT COUNT(*) FROM postings INDEXED BY postings_time") + equal +
                 QStringLiteral(" AND id <= ?"));
    QSqlQuery earlier(db);
    earlier.prepare(
        QStringLiteral("SELECT COUNT(*) FROM temp.staged_postings INDEXED BY staged_postings_time") + equal +
        QStringLiteral(" AND id < ?"));
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!rows.exec(
            QStringLiteral("SELECT time, digest, tag, kind, text, id FROM temp.staged_postings ORDER BY id")))
        return sqlFailure(what, rows.lastError());
    q.prepare(QStringLiteral("INSERT INTO postings (time, tag, kind, text, digest) VALUES (?, ?, ?, ?, ?)"));
    while (rows.next()) {
        qint64 counts[2] = {0, 0};
        QSqlQuery* const lookups[2] = {&earlier, &held};
        for (int k = 0; k < 2; ++k) {
            for (int column = 0; column < 5; ++column)
                lookups[k]->addBindValue(rows.value(column));
            // For both lookups the first five values are the row's time, digest, tag, kind and
            // text; the last value is the row's own id for earlier and lastId for held.
            lookups[k]->addBindValue(k == 0 ? rows.value(5) : QVariant(lastId));
            if (const QString failure = countOf(*lookups[k], &counts[k]); !failure.isEmpty())
                return failure;
        }
        // Worked: the log holds a posting twice and the file has it three times. The first two
        // copies (earlier 0 and 1) find 1 <= 2 and 2 <= 2 and are left out; the third (earlier 2)
        // finds 3 > 2 and is added, so the log then holds it three times.
        if (counts[0] + 1 <= counts[1])
            continue;
        // The staged columns (time, digest, tag, kind, text) are reordered into the insert's order
        // (time, tag, kind, text, digest).
        for (const int column : {0, 2, 3, 4, 1})
            q.addBindValue(rows.value(column));
        if (!q.exec())
            return sqlFailure(what, q.lastError());
        ++outcome->added;
    }
    if (rows.lastError().isValid())
        return sqlFailure(what, rows.lastError());
    // kept counts the postings in the file that the log already held.
    outcome->kept = count - outcome->added;
    if (!q.exec(QStringLiteral("DELETE FROM temp.staged_postings")))
        return sqlFailure(what, q.lastError());
    return {};
}

QString PostLog::applyStaged(ImportOutcome* outcome)
{
    ImportOutcome done;
    // outcome is reset first, so a call that finds nothing to apply leaves a default outcome.
    if (outcome)
        *outcome = done;
    const QString name = stagedName();
    if (m_dir.isEmpty())
        return {};
    // The first look takes no lock, so in the usual case, with no staged file, no writer lock is
    // taken.
    if (const DirectoryEntries dir(m_dir);
        !dir.isOpen() || dir.kindOf(name) == DirectoryEntries::Kind::Missing)
        return {};
    // Under the writer lock: a stopped import's journal is finished first (it
    // may take the staged file back), and no two users apply it at once.
    DataDirAccess access(m_dir);
    if (const QString problem = access.forWriting(); !problem.isEmpty())
        return failed(QStringLiteral("无法使用发布记录"), problem);
    const DirectoryEntries dir(m_dir);
    // The check is repeated under the lock, because meanwhile another user may have applied the
    // file, or finishing a journal may have removed it.
    if (dir.kindOf(name) == DirectoryEntries::Kind::Missing)
        return {};
    const QString staged = QDir(m_dir).filePath(name);
    // Read back from disk, it is opened by its name in the directory, never
    // through a link.
    QString reason;
    const std::unique_ptr<QFile> file = dir.openFile(name, &reason);
    if (!file)
        return QStringLiteral("无法读取导入的发布记录 %1：%2").arg(native(staged), reason);
    // The head line is read with a 64-byte limit, which both heads fit within.
    const QByteArray head = file->readLine(64);
    if (head.startsWith('[')) {
        // Staged before imports merged: the whole file is one array that replaces the log.
        QByteArray rest = head + file->read(1LL << 30);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(rest, &error);
        rest.clear();
        QStringList problems;
        const std::optional<QList<Posting>> postings = fromJson(doc.array(), &problems);
        if (error.error != QJsonParseError::NoError || !doc.isArray() || !postings)
            return QStringLiteral("导入的发布记录 %1 无法读取（%2），请重新导入")
                .arg(native(staged),
                     error.error != QJsonParseError::NoError ? error.errorString() : problems.value(0));
        // The postings are rewritten as staged lines under a replace head and go through the same
        // import; the buffer's head line is skipped, as importStaged() expects.
        QByteArray lines = stagedBytes(*postings, ImportMode::Replace);
        QBuffer buffer(&lines);
        buffer.open(QIODevice::ReadOnly);
        buffer.readLine(64);
        return applyStagedFrom(buffer, staged, ImportMode::Replace, outcome);
    }
    ImportMode mode;
    // Any first line other than the two heads is refused, and the log is left untouched.
    if (head == stagedHead(ImportMode::Merge))
        mode = ImportMode::Merge;
    else if (head == stagedHead(ImportMode::Replace))
        mode = ImportMode::Replace;
    else
        return QStringLiteral("导入的发布记录 %1 无法读取（第一行不对），请重新导入").arg(native(staged));
    return applyStagedFrom(*file, staged, mode, outcome);
}
