// Several files replaced as one change: stopped at any point, failed at any
// rename, the directory is found with every file old or every file new.
#include "core/FileSetCommit.h"

#include "core/DataDirAccess.h"
#include "core/DataDirLock.h"
#include "core/FileSafety.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFile>
#include <future>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Step = FileSetCommit::Step;
using State = std::map<QString, QByteArray>;

// Three files that exist and one that the change creates.
const char* const Names[] = {"SearchData.dat", "BTData.dat", "WzData.dat", "AidData.dat"};
constexpr int Existing = 3;

QByteArray oldBytes(int i)
{
    return QByteArray("old ") + Names[i] + QByteArray(1000 * (i + 1), 'o');
}
QByteArray newBytes(int i)
{
    return QByteArray("new ") + Names[i] + QByteArray(700 * (i + 2), 'n');
}

class FileSetCommitTest : public ::testing::Test
{
protected:
    // Also called again by a test for a fresh start.
    void SetUp() override
    {
        ASSERT_TRUE(ensureDataDir().ok());
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir.file(name));
        for (int i = 0; i < Existing; ++i)
            writeBytes(file(i), oldBytes(i));
        m_old = treeState(dir.path());
        for (int i = 0; i < 4; ++i)
            writeBytes(file(i), newBytes(i));
        m_new = treeState(dir.path());
        for (int i = 0; i < 4; ++i)
            QFile::remove(file(i));
        for (int i = 0; i < Existing; ++i)
            writeBytes(file(i), oldBytes(i));
    }
    void TearDown() override { FileSetCommit::setFaultHook({}); }

    QString file(int i) const { return dir.file(QString::fromLatin1(Names[i])); }

    // The whole change; the first failure.
    StoreResult change()
    {
        FileSetCommit commit(dir.path());
        for (int i = 0; i < 4; ++i) {
            const QString reason = commit.add(file(i), newBytes(i), 0600);
            if (!reason.isEmpty())
                return StoreResult::failure(reason);
        }
        return commit.commit();
    }

    // Runs `work` in a child process that ends at the `stopAt`-th step the
    // fault hook sees (counting from 0), as a kill there would end it.
    // Returns whether it was stopped.
    bool stoppedAt(int stopAt, const std::function<void()>& work)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            int seen = 0;
            FileSetCommit::setFaultHook([&seen, stopAt](Step, int) {
                if (seen++ == stopAt)
                    ::_exit(9);
                return 0;
            });
            work();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 9;
    }

    TempDataDir dir;
    State m_old;
    State m_new;
};

} // namespace

TEST_F(FileSetCommitTest, StoppedAtAnyStepTheNextUserFindsEveryFileOldOrEveryFileNew)
{
    // Steps in order: a second name for each of the 3 old files, the
    // journal, 4 renames, the journal's removal.
    const struct
    {
        int stopAt;
        bool endsNew;
        const char* why;
    } cases[] = {
        {0, false, "before the first old file is kept"},
        {2, false, "before the last old file is kept"},
        {3, false, "before the journal"},
        {4, true, "journal written, no rename yet"},
        {5, true, "one file renamed"},
        {7, true, "three files renamed"},
        {8, true, "every file renamed, journal still there"},
    };
    for (const auto& c : cases) {
        SetUp();
        ASSERT_TRUE(stoppedAt(c.stopAt, [this] { (void)change(); })) << c.why;
        DataDirAccess next(dir.path());
        ASSERT_EQ(next.forReading(), QString()) << c.why;
        // Readers leave temporary files for the next writer.
        next.release();
        ASSERT_EQ(next.forWriting(), QString()) << c.why;
        EXPECT_EQ(treeState(dir.path()), c.endsNew ? m_new : m_old) << c.why;
        next.release();
        // and the next change goes through.
        ASSERT_TRUE(change().ok()) << c.why;
        EXPECT_EQ(treeState(dir.path()), m_new) << c.why;
    }
    // Not stopped at all.
    SetUp();
    ASSERT_FALSE(stoppedAt(9, [this] { (void)change(); }));
    EXPECT_EQ(treeState(dir.path()), m_new);
}

TEST_F(FileSetCommitTest, ARecoveryStoppedHalfWayIsFinishedByTheNextOne)
{
    const auto recover = [this] { EXPECT_EQ(FileSetCommit::recover(dir.path()), QString()); };
    // Forward: stopped after two renames, then the recovery stopped after one more.
    ASSERT_TRUE(stoppedAt(6, [this] { (void)change(); }));
    ASSERT_TRUE(stoppedAt(1, recover));
    recover();
    FileSetCommit::removeLeftovers(dir.path());
    EXPECT_EQ(treeState(dir.path()), m_new);

    // Back: a new file not yet renamed is gone, so the recovery restores;
    // stopped after giving one old file its name back.
    SetUp();
    ASSERT_TRUE(stoppedAt(6, [this] { (void)change(); }));
    for (const QString& name :
         QDir(dir.path()).entryList({QStringLiteral(".WzData.dat.new-*")}, QDir::Hidden | QDir::Files))
        QFile::remove(dir.file(name));
    ASSERT_TRUE(stoppedAt(1, recover));
    recover();
    FileSetCommit::removeLeftovers(dir.path());
    EXPECT_EQ(treeState(dir.path()), m_old);
}

TEST_F(FileSetCommitTest, AFailedRenameUndoesTheRenamesBeforeIt)
{
    // The fourth rename fails as a busy file would.
    FileSetCommit::setFaultHook(
        [](Step step, int index) { return step == Step::Rename && index == 3 ? EBUSY : 0; });
    const StoreResult r = change();
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(QStringLiteral("AidData.dat"))) << r.message().toStdString();
    EXPECT_TRUE(r.message().contains(QStringLiteral("文件正被占用"))) << r.message().toStdString();
    EXPECT_TRUE(r.message().contains(QStringLiteral("已撤销之前替换的 3 个文件，所有文件都保持原样")))
        << r.message().toStdString();
    EXPECT_EQ(treeState(dir.path()), m_old); // no journal, no temporary file, no second name

    // When undoing fails too, the journal stays and the next user finishes it.
    FileSetCommit::setFaultHook([](Step step, int index) {
        if (step == Step::Rename && index == 3)
            return EBUSY;
        return step == Step::Restore && index == 1 ? EIO : 0;
    });
    const StoreResult stuck = change();
    ASSERT_FALSE(stuck.ok());
    EXPECT_TRUE(stuck.message().contains(QStringLiteral("下次使用数据目录时会再试")))
        << stuck.message().toStdString();
    EXPECT_TRUE(FileSetCommit::hasJournal(dir.path()));
    FileSetCommit::setFaultHook({});
    DataDirAccess next(dir.path());
    ASSERT_EQ(next.forWriting(), QString());
    EXPECT_EQ(treeState(dir.path()), m_old);
}

TEST_F(FileSetCommitTest, AJournalThatCannotBeTrustedIsReportedAndNothingIsTouched)
{
    ASSERT_TRUE(stoppedAt(6, [this] { (void)change(); }));
    const QString journal = dir.file(FileSetCommit::journalName());
    const QByteArray good = readBytes(journal);
    const struct
    {
        QByteArray text;
        const char* why;
    } cases[] = {
        {good.left(good.size() - 10), "cut short"},
        {QByteArray(good).replace("BTData.dat\t", "BTData.dat.x\t"), "changed after it was written"},
        {QByteArray("morrowleaf-journal 1\n../outside.dat\t.outside.dat.new-1-abcdef\t-\t3\t") +
             QByteArray(64, 'a') + "\nend ",
         "a file outside the data directory"},
    };
    for (const auto& c : cases) {
        writeBytes(journal, c.text);
        const State before = treeState(dir.path());
        const QString problem = FileSetCommit::recover(dir.path());
        EXPECT_TRUE(problem.contains(journal)) << c.why << ": " << problem.toStdString();
        EXPECT_TRUE(problem.contains(QStringLiteral("请检查数据文件，然后删除这个日志文件"))) << c.why;
        EXPECT_EQ(treeState(dir.path()), before) << c.why;
        DataDirAccess reader(dir.path());
        EXPECT_EQ(reader.forReading(), problem) << c.why;
    }
}

TEST_F(FileSetCommitTest, LeftoversOfStoppedWritersAreRemovedAndNothingElse)
{
    const QStringList leftovers{QStringLiteral(".BTData.dat.new-4242-a1B2c3"),
                                QStringLiteral(".WzData.dat.old-7-ZZZZZZ"),
                                QStringLiteral(".morrowleaf.journal.new-99-abcdef")};
    const QStringList kept{QStringLiteral(".BTData.dat.x1Y2z3"), QStringLiteral("notes.new-1-abcdef"),
                           QStringLiteral(".BTData.dat.new-12-abc")};
    for (const QString& name : leftovers + kept)
        writeBytes(dir.file(name), "bytes");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".dir.new-1-abcdef"))); // not a file
    DataDirAccess writer(dir.path());
    ASSERT_EQ(writer.forWriting(), QString());
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFile::exists(dir.file(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(dir.file(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral(".dir.new-1-abcdef"))).isDir());
}

namespace {

// Takes the lock in another thread (within one thread it is counted) and
// says whether it got it within the short wait.
bool otherThreadGets(const QString& dir, DataDirLock::Mode mode)
{
    return std::async(std::launch::async, [&] { return DataDirLock(dir).take(mode).isEmpty(); }).get();
}

} // namespace

TEST_F(FileSetCommitTest, ReadersShareTheLockWritersHaveItAlone)
{
    const auto saved = DataDirLock::timeout();
    DataDirLock::setTimeout(std::chrono::milliseconds(100));
    using Mode = DataDirLock::Mode;
    {
        DataDirLock reader(dir.path());
        ASSERT_EQ(reader.take(Mode::Shared), QString());
        EXPECT_TRUE(otherThreadGets(dir.path(), Mode::Shared));
        EXPECT_FALSE(otherThreadGets(dir.path(), Mode::Exclusive));
        // A writer inside this thread's read turns it into a write lock...
        DataDirLock writer(dir.path());
        ASSERT_EQ(writer.take(), QString());
        writer.release();
        // ...kept until the reader lets go.
        EXPECT_FALSE(otherThreadGets(dir.path(), Mode::Shared));
    }
    EXPECT_TRUE(otherThreadGets(dir.path(), Mode::Exclusive));
    {
        DataDirLock writer(dir.path());
        ASSERT_EQ(writer.take(), QString());
        EXPECT_FALSE(otherThreadGets(dir.path(), Mode::Shared));
    }
    DataDirLock::setTimeout(saved);
}
