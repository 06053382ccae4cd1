/*
 * Exercises PostLog, a SQLite log of postings (time, tag, kind and text) kept in the data
 * directory, both through its own API and through separate connections that read or lock the file
 * directly. Methods return an empty QString on success and a message for the user otherwise, with
 * results coming back through out-parameters or a callback. The tests cover creation and file
 * modes, counted marks, filtered history and clearing, damage and repair, a writer holding the
 * lock, symbolic links, staged imports applied at the next use, and two processes writing at once.
 * Each test gets a fresh TempDataDir, whose dir.file paths point into DataDir.
 */
#include "postings/PostLog.h"

#include "core/SharedState.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Parses the ISO 8601 times used below. The trailing Z makes them UTC, and fractional seconds such
// as .500 must survive for the equality checks.
QDateTime at(const char* utc)
{
    return QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODate);
}

// lstat gives the permission bits of the path itself, not of what a link leads to. The type bits
// are masked off so the result compares directly with 0700 or 0600.
mode_t modeOf(const QString& path)
{
    struct stat st;
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

// The rows of the log read through a connection of the test's own.
QList<QStringList> rowsOf(const QString& path, const QString& sql)
{
    QList<QStringList> rows;
    {
        // This connection has its own name and is independent of PostLog's. It lives in an inner
        // scope so db and q are destroyed before removeDatabase releases the name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-reader"));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList row;
            // Every column is read as text, so numbers and comparisons come back as strings such
            // as "3" and "1".
            for (int i = 0; i < q.record().count(); ++i)
                row.append(q.value(i).toString());
            rows.append(row);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test-reader"));
    return rows;
}

class PostLogTest : public ::testing::Test
{
protected:
    TempDataDir dir;
};

TEST_F(PostLogTest, CreatedOnTheFirstPostingOwnerOnlyInWalWithOneTableAndItsIndexes)
{
    // Construction alone creates nothing. markOf on a log that does not exist reports no error and
    // zero times.
    PostLog log(DataDir);
    // Looking needs no log and makes none, nor the data directory.
    PostedMark mark;
    EXPECT_EQ(log.markOf(PostKind::Title, QStringLiteral("标题"), &mark), QString());
    EXPECT_EQ(mark.times, 0);
    EXPECT_FALSE(QFileInfo::exists(DataDir));

    // The first record call, here without a time, is what creates the directory, the file, WAL
    // mode and the schema.
    ASSERT_EQ(log.record(3, PostKind::Title, QStringLiteral("标题")), QString());
    const QString file = dir.file(QStringLiteral("PostLog.sqlite"));
    EXPECT_EQ(modeOf(DataDir), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);
    // The connection is open: its write-ahead log and index are there, owner-only.
    for (const char* suffix : {"-wal", "-shm"})
        EXPECT_EQ(modeOf(file + QLatin1String(suffix)), 0600u) << suffix;
    EXPECT_EQ(rowsOf(file, QStringLiteral("PRAGMA journal_mode")), QList<QStringList>{{"wal"}});
    EXPECT_EQ(rowsOf(file, QStringLiteral("SELECT type, name FROM sqlite_master ORDER BY name")),
              (QList<QStringList>{
                  {"table", "postings"}, {"index", "postings_digest"}, {"index", "postings_time"}}));
    // The digest column is compared with PostLog::digestOf inside SQL, which yields 1 on a match.
    EXPECT_EQ(rowsOf(file, QStringLiteral("SELECT tag, kind, text, digest = %1 FROM postings")
                               .arg(PostLog::digestOf(QStringLiteral("标题")))),
              (QList<QStringList>{{"3", "title", "标题", "1"}}));
    // The seven data files are not the log's business.
    EXPECT_EQ(QDir(DataDir).entryList(QDir::Files).filter(QStringLiteral(".dat")), QStringList());
}

TEST_F(PostLogTest, MarksCountEveryPostingOfTheSameTextAndKeepTheLatestTime)
{
    PostLog log(DataDir);
    const QString a = QStringLiteral("古城客栈");
    // Three titles with the same text under tags 1 and 5 are recorded out of time order. The
    // latest time must therefore be the maximum, not the last row written.
    ASSERT_EQ(log.record(1, PostKind::Title, a, at("2026-12-01T08:00:00Z")), QString());
    ASSERT_EQ(log.record(5, PostKind::Title, a, at("2026-12-03T09:30:00Z")), QString());
    ASSERT_EQ(log.record(1, PostKind::Title, a, at("2026-12-02T10:00:00Z")), QString());
    ASSERT_EQ(log.record(1, PostKind::Article, QStringLiteral("别的"), at("2026-12-04T00:00:00Z")),
              QString());
    // times counts matching rows, and last is their latest time. When nothing matches, last is an
    // invalid QDateTime.
    const struct
    {
        PostKind kind;
        QString text;
        qint64 times;
        QDateTime last;
    } cases[] = {
        {PostKind::Title, a, 3, at("2026-12-03T09:30:00Z")}, // from any tag
        {PostKind::Article, a, 0, {}},                       // a title is no article
        {PostKind::Title, a + QLatin1Char(' '), 0, {}},      // the text exactly
        {PostKind::Article, QStringLiteral("别的"), 1, at("2026-12-04T00:00:00Z")},
    };
    for (const auto& c : cases) {
        PostedMark mark;
        ASSERT_EQ(log.markOf(c.kind, c.text, &mark), QString());
        EXPECT_EQ(mark.times, c.times) << c.text.toStdString();
        EXPECT_EQ(mark.last, c.last) << c.text.toStdString();
    }
}

TEST_F(PostLogTest, HistoryIsNewestFirstAndClearTakesWhatTheFilterTakes)
{
    PostLog log(DataDir);
    // Four postings, one day apart, alternate tags and kinds so each filter below picks a known
    // subset.
    const QList<Posting> postings{
        {at("2026-12-01T08:00:00Z"), 1, PostKind::Title, QStringLiteral("一")},
        {at("2026-12-02T08:00:00Z"), 2, PostKind::Article, QStringLiteral("二")},
        {at("2026-12-03T08:00:00Z"), 1, PostKind::Article, QStringLiteral("三")},
        {at("2026-12-04T08:00:00Z"), 2, PostKind::Title, QStringLiteral("四")},
    };
    ASSERT_EQ(log.recordAll(postings), QString());
    // Collects the texts in the order history hands them to the callback.
    const auto texts = [&](const PostingFilter& filter) {
        QStringList seen;
        EXPECT_EQ(log.history(filter,
                              [&](const Posting& p) {
                                  seen.append(p.text);
                                  return true;
                              }),
                  QString());
        return seen;
    };
    EXPECT_EQ(texts({}), (QStringList{"四", "三", "二", "一"}));
    EXPECT_EQ(texts({.tag = 1}), (QStringList{"三", "一"}));
    // since is inclusive: the posting at exactly that moment is included.
    EXPECT_EQ(texts({.since = at("2026-12-02T08:00:00Z")}), (QStringList{"四", "三", "二"}));
    // Tag and time filters combine, leaving only the fourth posting.
    EXPECT_EQ(texts({.tag = 2, .since = at("2026-12-03T00:00:00Z")}), (QStringList{"四"}));
    QList<Posting> all;
    // readAll gives the postings oldest first, equal field by field to what recordAll took.
    ASSERT_EQ(log.readAll(&all), QString());
    EXPECT_EQ(all, postings);

    qint64 removed = -1;
    // clear takes the same filter as history and reports how many rows it removed. First the two
    // tag 2 postings go, then the two left, using an empty filter.
    ASSERT_EQ(log.clear({.tag = 2}, &removed), QString());
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(texts({}), (QStringList{"三", "一"}));
    ASSERT_EQ(log.clear({}, &removed), QString());
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(texts({}), QStringList());
}

TEST_F(PostLogTest, ADamagedLogIsToldAndKeptUntilRepairReplacesIt)
{
    ASSERT_TRUE(QDir().mkpath(DataDir));
    ASSERT_TRUE(QFile::setPermissions(DataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString file = dir.file(PostLog::fileName());
    // The 8192 bytes follow a fixed pattern whose first byte is zero, so the file cannot begin
    // with the SQLite header.
    QByteArray garbage(8192, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) % 251);
    writeBytes(file, garbage);

    PostLog log(DataDir);
    PostedMark mark;
    // Writing and reading report the damage the same way. The message says the log is damaged
    // (已损坏), gives the file's native path and names the history --repair command.
    for (const QString& problem : {log.record(1, PostKind::Title, QStringLiteral("标题")),
                                   log.markOf(PostKind::Title, QStringLiteral("标题"), &mark)}) {
        EXPECT_TRUE(problem.contains(QStringLiteral("已损坏"))) << problem.toStdString();
        EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(file))) << problem.toStdString();
        EXPECT_TRUE(problem.contains(QStringLiteral("history --repair"))) << problem.toStdString();
    }
    // Neither call touched the damaged file.
    EXPECT_EQ(readBytes(file), garbage);
    QString why;
    EXPECT_EQ(log.health(&why), PostLog::Health::Damaged);

    QString keptAs;
    // repair keeps the damaged bytes under a new name in the same directory, reports that name in
    // keptAs, and leaves a sound log that accepts new postings.
    ASSERT_EQ(log.repair(&keptAs), QString());
    EXPECT_EQ(readBytes(keptAs), garbage);
    EXPECT_EQ(QFileInfo(keptAs).absolutePath(), QFileInfo(file).absolutePath());
    EXPECT_EQ(log.health(&why), PostLog::Health::Sound) << why.toStdString();
    ASSERT_EQ(log.record(1, PostKind::Title, QStringLiteral("标题")), QString());
    ASSERT_EQ(log.markOf(PostKind::Title, QStringLiteral("标题"), &mark), QString());
    EXPECT_EQ(mark.times, 1);
    // A sound log is not repaired.
    ASSERT_EQ(log.repair(&keptAs), QString());
    EXPECT_TRUE(keptAs.isEmpty());
    EXPECT_EQ(mark.times, 1);
}

TEST_F(PostLogTest, ALogHeldByAnotherWriterIsToldAfterAWhileAndWorksOnceLetGo)
{
    PostLog log(DataDir);
    ASSERT_EQ(log.record(1, PostKind::Title, QStringLiteral("一")), QString());
    {
        // Another program in the middle of a long write.
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-writer"));
        other.setDatabaseName(log.path());
        ASSERT_TRUE(other.open());
        QSqlQuery hold(other);
        // An exclusive transaction with an uncommitted insert holds the write lock on the test's
        // own connection.
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(hold.exec(QStringLiteral("INSERT INTO postings (time, tag, kind, text, digest) "
                                             "VALUES ('2026-12-01T00:00:00.000Z', 2, 'title', '二', 0)")));
        // record does not fail at once. After waiting it reports that another program is using the
        // log.
        const QString problem = log.record(1, PostKind::Title, QStringLiteral("三"));
        EXPECT_TRUE(problem.contains(QStringLiteral("正被另一个程序占用"))) << problem.toStdString();
        // Reading goes on beside the writer.
        PostedMark mark;
        // Reads still go on while the other connection holds the write lock, and 一 is found once.
        EXPECT_EQ(log.markOf(PostKind::Title, QStringLiteral("一"), &mark), QString());
        EXPECT_EQ(mark.times, 1);
        ASSERT_TRUE(hold.exec(QStringLiteral("COMMIT")));
    }
    // This runs after the scope closes, so no query or handle still uses the connection.
    QSqlDatabase::removeDatabase(QStringLiteral("test-writer"));
    ASSERT_EQ(log.record(1, PostKind::Title, QStringLiteral("三")), QString());
    qint64 count = 0;
    ASSERT_EQ(log.count({}, &count), QString());
    // Three rows remain: 一, the other writer's committed 二, and 三 recorded once the lock was let
    // go.
    EXPECT_EQ(count, 3);
}

TEST_F(PostLogTest, ALinkLeadingOutOfTheDataDirectoryIsRefused)
{
    ASSERT_TRUE(QDir().mkpath(DataDir));
    ASSERT_TRUE(QFile::setPermissions(DataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The target lies in dir.root(), outside the data directory, and the log's file name is made a
    // symbolic link to it.
    const QString outside = QDir(dir.root()).filePath(QStringLiteral("elsewhere.sqlite"));
    writeBytes(outside, QByteArray());
    ASSERT_TRUE(QFile::link(outside, dir.file(PostLog::fileName())));
    PostLog log(DataDir);
    const QString problem = log.record(1, PostKind::Title, QStringLiteral("标题"));
    EXPECT_TRUE(problem.contains(QStringLiteral("数据目录以外"))) << problem.toStdString();
    // Nothing was written through the link: the file it leads to is still empty.
    EXPECT_EQ(readBytes(outside), QByteArray());
}

TEST_F(PostLogTest, AStagedImportReplacesTheLogAtItsNextUse)
{
    PostLog log(DataDir);
    ASSERT_EQ(log.record(1, PostKind::Title, QStringLiteral("旧的")), QString());
    const QList<Posting> imported{
        {at("2026-11-30T23:59:59.500Z"), 9, PostKind::Article, QStringLiteral("新的")}};
    // The staged file holds a Replace import of one posting. The log itself is untouched until a
    // PostLog next uses it.
    writeBytes(dir.file(PostLog::stagedName()), PostLog::stagedBytes(imported, PostLog::ImportMode::Replace));

    // A second PostLog on the same directory applies the import at its first use, here readAll,
    // then deletes the staged file.
    PostLog other(DataDir);
    QList<Posting> all;
    ASSERT_EQ(other.readAll(&all), QString());
    EXPECT_EQ(all, imported);
    EXPECT_FALSE(QFileInfo::exists(dir.file(PostLog::stagedName())));
    // The first object's connection sees the same log.
    PostedMark mark;
    // Replace dropped 旧的. The first object's connection, opened before the import, sees the
    // replaced log.
    ASSERT_EQ(log.markOf(PostKind::Title, QStringLiteral("旧的"), &mark), QString());
    EXPECT_EQ(mark.times, 0);
}

TEST_F(PostLogTest, AStagedImportMergesOnceAndIsReadOnlyThroughItsOwnName)
{
    PostLog log(DataDir);
    ASSERT_EQ(log.record(1, PostKind::Title, QStringLiteral("旧的"), at("2026-11-01T08:00:00Z")), QString());
    ASSERT_EQ(log.record(2, PostKind::Title, QStringLiteral("后来的"), at("2026-12-20T08:00:00Z")),
              QString());
    // One posting the log holds, one it does not, and one text posted twice
    // in the same moment (both kept).
    const QList<Posting> staged{
        {at("2026-11-01T08:00:00Z"), 1, PostKind::Title, QStringLiteral("旧的")},
        {at("2026-11-30T23:59:59.500Z"), 9, PostKind::Article, QStringLiteral("新的")},
        {at("2026-11-30T23:59:59.500Z"), 9, PostKind::Article, QStringLiteral("新的")},
    };
    const QString stagedFile = dir.file(PostLog::stagedName());
    // Merge counts a staged posting equal in every field to a stored one as kept. New ones are
    // added, and two equal new ones are both added: here kept 1, added 2.
    writeBytes(stagedFile, PostLog::stagedBytes(staged, PostLog::ImportMode::Merge));
    PostLog other(DataDir);
    PostLog::ImportOutcome outcome;
    // applyStaged runs the import explicitly and reports whether a staged file was applied, plus
    // the added and kept counts.
    ASSERT_EQ(other.applyStaged(&outcome), QString());
    EXPECT_TRUE(outcome.applied);
    EXPECT_EQ(outcome.added, 2);
    EXPECT_EQ(outcome.kept, 1);
    EXPECT_FALSE(QFileInfo::exists(stagedFile));
    // readAll orders by time, not by insertion, so the two staged postings fall between 旧的 and
    // 后来的.
    const QList<Posting> merged{staged[0],
                                staged[1],
                                staged[2],
                                {at("2026-12-20T08:00:00Z"), 2, PostKind::Title, QStringLiteral("后来的")}};
    QList<Posting> all;
    ASSERT_EQ(log.readAll(&all), QString());
    EXPECT_EQ(all, merged);
    // The same again adds nothing.
    writeBytes(stagedFile, PostLog::stagedBytes(staged, PostLog::ImportMode::Merge));
    // Merging the same bytes again finds all three in the log, each 新的 matching one stored row, so
    // nothing is added and three are kept.
    ASSERT_EQ(other.applyStaged(&outcome), QString());
    EXPECT_EQ(outcome.added, 0);
    EXPECT_EQ(outcome.kept, 3);
    ASSERT_EQ(log.readAll(&all), QString());
    EXPECT_EQ(all, merged);

    // A staged file that is a link is not followed: told, the log and what
    // the link leads to stay as they are.
    const QString elsewhere = QDir(dir.root()).filePath(QStringLiteral("elsewhere.json"));
    // This is a Replace import with no postings, which would empty the log if the link were
    // followed.
    const QByteArray planted = PostLog::stagedBytes({}, PostLog::ImportMode::Replace);
    writeBytes(elsewhere, planted);
    ASSERT_TRUE(QFile::link(elsewhere, stagedFile));
    const auto rows =
        rowsOf(log.path(), QStringLiteral("SELECT time, tag, kind, text FROM postings ORDER BY id"));
    qint64 count = 0;
    // count, like any use, first looks for a staged file. It refuses the link with a message
    // naming 符号链接 and the staged path, and leaves the link, its target and the rows as they were.
    const QString problem = other.count({}, &count);
    EXPECT_TRUE(problem.contains(QStringLiteral("符号链接"))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(stagedFile)) << problem.toStdString();
    EXPECT_TRUE(QFileInfo(stagedFile).isSymLink());
    EXPECT_EQ(readBytes(elsewhere), planted);
    EXPECT_EQ(rowsOf(log.path(), QStringLiteral("SELECT time, tag, kind, text FROM postings ORDER BY id")),
              rows);
}

TEST_F(PostLogTest, TwoProcessesRecordingAtOnceLoseNoRow)
{
    // The log exists before the processes start: both race on the rows,
    // not on creating the file.
    {
        // The scope closes the parent's connection before fork, so no open connection is carried
        // into the children.
        PostLog log(DataDir);
        ASSERT_EQ(log.record(1, PostKind::Title, QStringLiteral("first")), QString());
    }
    constexpr int Each = 400;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        // Each child opens its own PostLog, records 400 articles under tag c + 1, and exits with
        // status 1 if any record reported a problem. _exit skips the exit handlers inherited from
        // the parent.
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            int failures = 0;
            {
                PostLog log(DataDir);
                for (int i = 0; i < Each; ++i) {
                    // One transaction each: the two writers interleave.
                    if (!log.record(c + 1, PostKind::Article, QStringLiteral("%1-%2").arg(c).arg(i))
                             .isEmpty())
                        ++failures;
                }
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    PostLog log(DataDir);
    QSet<QString> texts;
    ASSERT_EQ(log.history({},
                          [&](const Posting& p) {
                              texts.insert(p.text);
                              return true;
                          }),
              QString());
    // Every text is distinct, so the set size shows no row was lost: 1 + 2 × 400 = 801.
    EXPECT_EQ(texts.size(), 1 + 2 * Each);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < Each; ++i)
            EXPECT_TRUE(texts.contains(QStringLiteral("%1-%2").arg(c).arg(i)));
}

} // namespace
