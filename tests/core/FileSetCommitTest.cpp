// Several files replaced as one change: stopped at any point, failed at any
// rename, the directory is found with every file old or every file new.
#include "core/FileSetCommit.h"

#include "core/DataDirAccess.h"
#include "core/DataDirLock.h"
#include "core/FileSafety.h"
#include "core/ReplacementFile.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

#include <QCryptographicHash>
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
        // A reader leaves nothing behind for the next writer to finish.
        EXPECT_EQ(treeState(dir.path()), c.endsNew ? m_new : m_old) << c.why;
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

namespace {

QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A journal as a writer would write it, checksum and all: one line per entry
// ("target", "temporary", "backup" or "-", and the new file's bytes).
struct JournalLine
{
    QByteArray target;
    QByteArray temp;
    QByteArray backup;
    QByteArray bytes;
};
QByteArray journalOf(const std::vector<JournalLine>& lines)
{
    QByteArray text = "morrowleaf-journal 1\n";
    for (const JournalLine& l : lines)
        text += l.target + '\t' + l.temp + '\t' + l.backup + '\t' + QByteArray::number(l.bytes.size()) +
                '\t' + sha256Hex(l.bytes) + '\n';
    return text + "end " + sha256Hex(text) + '\n';
}

} // namespace

TEST_F(FileSetCommitTest, AJournalThatCannotBeTrustedIsReportedAndNothingIsTouched)
{
    ASSERT_TRUE(stoppedAt(6, [this] { (void)change(); }));
    const QString journal = dir.file(FileSetCommit::journalName());
    const QByteArray good = readBytes(journal);
    // Beside the data directory: what a journal must never reach.
    const QString outside = QDir(dir.root()).filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    writeBytes(outside + QStringLiteral("/victim"), "the user's other file");
    writeBytes(outside + QStringLiteral("/.victim.new-1-abcdef"), "planted");
    const QByteArray current = readBytes(file(0));
    const struct
    {
        std::function<QByteArray()> arrange; // plants what it needs, gives the journal
        const char* why;
    } cases[] = {
        {[&] { return good.left(good.size() - 10); }, "cut short"},
        {[&] { return QByteArray(good).replace("BTData.dat\t", "BTData.dat.x\t"); },
         "changed after it was written"},
        {[&] {
             return QByteArray("morrowleaf-journal 1\n../outside.dat\t.outside.dat.new-1-abcdef\t-\t3\t") +
                    QByteArray(64, 'a') + "\nend ";
         },
         "a file outside the data directory"},
        {[&] {
             // "esc" is a link inside the data directory to a folder outside it.
             QFile::link(outside, dir.file(QStringLiteral("esc")));
             return journalOf({{"esc/victim", "esc/.victim.new-1-abcdef", "-", "planted"}});
         },
         "a name through a link to a folder outside"},
        {[&] {
             return journalOf({{"esc%2Fvictim", "esc%2F.victim.new-1-abcdef", "-", "planted"}});
         },
         "a separator percent-encoded"},
        {[&] {
             return journalOf({{"..", "...new-1-abcdef", "-", "x"}});
         },
         "a name that is a step up"},
        {[&] {
             writeBytes(dir.file(QStringLiteral("notes.txt")), "the user's notes");
             writeBytes(dir.file(QStringLiteral(".notes.txt.new-1-abcdef")), "replaced");
             return journalOf({{"notes.txt", ".notes.txt.new-1-abcdef", "-", "replaced"}});
         },
         "a file that is not one of the store files"},
        {[&] {
             // The current files' own bytes, no backup, and one file whose
             // new copy is gone: going back would delete the three.
             std::vector<JournalLine> lines;
             for (int i = 0; i < Existing; ++i)
                 lines.push_back(
                     {Names[i], QByteArray(".") + Names[i] + ".new-1-abcdef", "-", readBytes(file(i))});
             lines.push_back({Names[3], QByteArray(".") + Names[3] + ".new-1-abcdef", "-", "gone"});
             return journalOf(lines);
         },
         "entries that carry the current files' digests and no backup"},
        {[&] {
             // Going back would rename the link over the store file.
             QFile::link(outside + QStringLiteral("/victim"),
                         dir.file(QStringLiteral(".BTData.dat.old-1-abcdef")));
             return journalOf(
                 {{"BTData.dat", ".BTData.dat.new-1-abcdef", ".BTData.dat.old-1-abcdef", "gone"}});
         },
         "a backup that is a link"},
        {[&] {
             QDir(dir.path()).mkdir(QStringLiteral(".WzData.dat.new-1-abcdef"));
             return journalOf({{"WzData.dat", ".WzData.dat.new-1-abcdef", "-", "x"}});
         },
         "a temporary name that is a directory"},
    };
    for (const auto& c : cases) {
        SetUp();
        ASSERT_TRUE(stoppedAt(6, [this] { (void)change(); }));
        writeBytes(journal, c.arrange());
        const State before = treeState(dir.path());
        const State outsideBefore = treeState(outside);
        const QString problem = FileSetCommit::recover(dir.path());
        EXPECT_TRUE(problem.contains(journal)) << c.why << ": " << problem.toStdString();
        EXPECT_TRUE(problem.contains(QStringLiteral("什么也没有改动")))
            << c.why << ": " << problem.toStdString();
        EXPECT_TRUE(problem.contains(QStringLiteral("请检查数据文件，然后删除这个日志文件"))) << c.why;
        EXPECT_EQ(treeState(dir.path()), before) << c.why;
        EXPECT_EQ(treeState(outside), outsideBefore) << c.why;
        // Every user of the directory refuses it alike, readers and writers.
        DataDirAccess reader(dir.path());
        EXPECT_EQ(reader.forReading(), problem) << c.why;
        DataDirAccess writer(dir.path());
        EXPECT_EQ(writer.forWriting(), problem) << c.why;
        EXPECT_EQ(treeState(dir.path()), before) << c.why;
        EXPECT_EQ(treeState(outside), outsideBefore) << c.why;
        QFile::remove(dir.file(QStringLiteral("esc")));
    }
    EXPECT_EQ(readBytes(outside + QStringLiteral("/victim")), "the user's other file");
    (void)current;
}

TEST_F(FileSetCommitTest, LeftoversOfStoppedWritersAreRemovedAndNothingElse)
{
    const QStringList leftovers{QStringLiteral(".BTData.dat.new-4242-a1B2c3"),
                                QStringLiteral(".WzData.dat.old-7-ZZZZZZ"),
                                QStringLiteral(".morrowleaf.journal.new-99-abcdef")};
    const QStringList kept{QStringLiteral(".BTData.dat.x1Y2z3"), QStringLiteral("notes.new-1-abcdef"),
                           QStringLiteral(".BTData.dat.new-12-abc")};
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".dir.new-1-abcdef"))); // not a file
    // The next user removes them, a writer or a reader: while either holds
    // the lock, no writer is at work.
    for (const bool writing : {true, false}) {
        for (const QString& name : leftovers + kept)
            writeBytes(dir.file(name), "bytes");
        DataDirAccess next(dir.path());
        ASSERT_EQ(writing ? next.forWriting() : next.forReading(), QString());
        for (const QString& name : leftovers)
            EXPECT_FALSE(QFile::exists(dir.file(name)))
                << name.toStdString() << (writing ? " writer" : " reader");
        for (const QString& name : kept)
            EXPECT_TRUE(QFile::exists(dir.file(name))) << name.toStdString();
        EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral(".dir.new-1-abcdef"))).isDir());
    }
    // A temporary file still being written (an import's postings, written
    // before it takes the lock) is no leftover; once finished and let go, it is.
    {
        ReplacementFile postings(dir.file(QStringLiteral(".postlog-import")),
                                FileSetCommit::processMarker("new"));
        ASSERT_EQ(postings.begin(), QString());
        ASSERT_EQ(postings.append("postings"), QString());
        const QString temp = QFile::decodeName(postings.tempName());
        for (const bool writing : {true, false}) {
            DataDirAccess next(dir.path());
            ASSERT_EQ(writing ? next.forWriting() : next.forReading(), QString());
            EXPECT_TRUE(QFile::exists(temp)) << (writing ? "writer" : "reader");
        }
        ASSERT_EQ(postings.finish(0600), QString());
        postings.letGo();
        DataDirAccess next(dir.path());
        ASSERT_EQ(next.forWriting(), QString());
        EXPECT_FALSE(QFile::exists(temp));
    }
    // Inside this thread's own writer the temporary files are that writer's.
    DataDirAccess writer(dir.path());
    ASSERT_EQ(writer.forWriting(), QString());
    writeBytes(dir.file(leftovers[0]), "bytes");
    DataDirAccess innerWriter(dir.path());
    ASSERT_EQ(innerWriter.forWriting(), QString());
    DataDirAccess innerReader(dir.path());
    ASSERT_EQ(innerReader.forReading(), QString());
    EXPECT_TRUE(QFile::exists(dir.file(leftovers[0])));
}

namespace {

// Takes the lock in another thread (within one thread it is counted) and
// says whether it got it within the short wait.
bool otherThreadGets(const QString& dir, DataDirLock::Mode mode)
{
    return std::async(std::launch::async, [&] { return DataDirLock(dir).take(mode).isEmpty(); }).get();
}

} // namespace

TEST_F(FileSetCommitTest, AWaitSaysWhetherTheOtherProgramIsReadingOrSaving)
{
    const auto saved = DataDirLock::timeout();
    using Mode = DataDirLock::Mode;
    const struct
    {
        Mode held;   // by another program
        Mode wanted; // by this one
        QString says;
    } cases[] = {
        {Mode::Shared, Mode::Exclusive, QStringLiteral("另一个程序正在读取")},
        {Mode::Exclusive, Mode::Exclusive, QStringLiteral("另一个程序正在保存")},
        {Mode::Exclusive, Mode::Shared, QStringLiteral("另一个程序正在保存")},
    };
    QStringList notices;
    DataDirLock::setWaitNotice([&notices](const QString& line) { notices.append(line); });
    for (const auto& c : cases) {
        DataDirLock holder(dir.path());
        ASSERT_EQ(holder.take(c.held), QString());
        // Long enough for the notice a wait of a second gives.
        DataDirLock::setTimeout(std::chrono::milliseconds(1300));
        notices.clear();
        const QString problem =
            std::async(std::launch::async, [&] { return DataDirLock(dir.path()).take(c.wanted); }).get();
        EXPECT_TRUE(problem.startsWith(c.says)) << problem.toStdString();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].startsWith(c.says)) << notices[0].toStdString();
    }
    DataDirLock::setWaitNotice({});
    DataDirLock::setTimeout(saved);
}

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
