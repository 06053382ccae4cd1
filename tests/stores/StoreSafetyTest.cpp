// What every store's saving and loading must survive: files deleted while
// the program runs, full disks, other writers, hostile directories, links
// and pipes in place of store files.
#include "accounts/AccountStore.h"
#include "article/ArticleStore.h"
#include "assist/InfoStore.h"
#include "clippings/ClipStore.h"
#include "core/DataDirLock.h"
#include "core/SlotFile.h"
#include "links/LinkStore.h"
#include "search/KeywordStore.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/TempDataDir.h"
#include "title/TitleStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Deleting the file between the store's load and its save.
using DeleteFile = std::function<void()>;

// One store's case. savedRooms lists the byte ranges, as offset and length, that the save may
// change; for the keyword store, record 3 is the 80 bytes at 300.
struct MissingFileCase
{
    QString fileName;
    // Loads the store, calls `deleteFile`, then saves one record.
    std::function<StoreResult(const DeleteFile& deleteFile)> loadDeleteSave;
    // Account record 9 spans four 48-byte rooms, 50 bytes apart, from 1800 to 1950.
    std::vector<Room> savedRooms;
    QString savedText; // found in the saved rooms afterwards
};

} // namespace

TEST(StoreSafety, SaveIntoADeletedFileFirstRestoresItsDefaultContent)
{
    const QString text = QStringLiteral("新内容");
    const MissingFileCase cases[] = {
        {TitleStore::fileName(),
         [&](const DeleteFile& deleteFile) {
             TitleStore s;
             (void)s.ensureAndLoad();
             QStringList texts;
             (void)s.load(5, texts);
             deleteFile();
             texts[0] = text;
             return s.save(5, texts);
         },
         {{5 * 2440, 2440}},
         text},
        {ArticleStore::fileName(),
         [&](const DeleteFile& deleteFile) {
             ArticleStore s;
             (void)s.ensureAndLoad();
             QStringList texts;
             (void)s.load(4, texts);
             deleteFile();
             texts[1] = text;
             return s.save(4, texts);
         },
         {{4 * 12000 + 100, 12000}},
         text},
        {InfoStore::fileName(),
         [&](const DeleteFile& deleteFile) {
             InfoStore s;
             (void)s.ensureAndLoad();
             QStringList texts;
             (void)s.load(3, texts);
             deleteFile();
             texts[1] = text;
             return s.save(3, texts);
         },
         {{3 * 2100 + 100, 2100}},
         text},
        {LinkStore::fileName(),
         [&](const DeleteFile& deleteFile) {
             LinkStore s;
             (void)s.ensureAndLoad();
             deleteFile();
             return s.save(40, {text, QStringLiteral("http://example.org/")});
         },
         {{40 * 120, 120}},
         text},
        {KeywordStore::fileName(),
         [&](const DeleteFile& deleteFile) {
             KeywordStore s;
             (void)s.ensureAndLoad();
             deleteFile();
             return s.save(3, text);
         },
         {{300, 80}},
         text},
        {AccountStore::fileName(),
         [&](const DeleteFile& deleteFile) {
             AccountStore s;
             (void)s.ensureAndLoad();
             deleteFile();
             return s.save(9, {.label = text});
         },
         {{1800, 48}, {1850, 48}, {1900, 48}, {1950, 48}},
         text},
        {ClipStore::fileName(),
         [&](const DeleteFile& deleteFile) {
             ClipStore s;
             (void)s.ensureAndLoad();
             deleteFile();
             return s.save(3, text);
         },
         {{3 * 2100, 2000}},
         text},
    };
    for (const MissingFileCase& c : cases) {
        TempDataDir dir;
        const QString path = dir.file(c.fileName);
        QByteArray defaults;
        // deleteFile first copies the bytes ensureAndLoad wrote, the default content the recreated
        // file must match outside the saved rooms, then removes the file. Its ASSERT ends only the
        // lambda.
        const StoreResult saved = c.loadDeleteSave([&] {
            defaults = readBytes(path);
            ASSERT_TRUE(QFile::remove(path));
        });
        ASSERT_TRUE(saved.ok()) << c.fileName.toStdString() << ": " << saved.message().toStdString();
        const QByteArray after = readBytes(path);
        // Every other record is back as a new file holds it.
        EXPECT_EQ(after.size(), defaults.size()) << c.fileName.toStdString();
        EXPECT_TRUE(onlyRoomsChanged(defaults, after, c.savedRooms)) << c.fileName.toStdString();
        EXPECT_TRUE(gbkAt(after, c.savedRooms.front().pos, c.savedRooms.front().length).contains(c.savedText))
            << c.fileName.toStdString();
    }
}

namespace {

// Another writer holding the data directory's lock, with a short wait. It
// holds it from another thread: within one thread the lock is counted, not
// waited for.
class LockHolder
{
public:
    explicit LockHolder(const QString& dir) : m_timeout(DataDirLock::timeout())
    {
        std::promise<QString> taken;
        std::future<QString> problem = taken.get_future();
        // The thread takes the lock and passes take()'s message back, where an empty message means
        // the lock is held. problem.get() waits for that message, so the constructor returns only
        // once the lock is taken.
        m_holder = std::thread([this, dir, &taken] {
            DataDirLock lock(dir);
            taken.set_value(lock.take());
            m_release.get_future().wait();
        });
        EXPECT_TRUE(problem.get().isEmpty());
        // Lowered to 200 ms so a store's save gives up quickly.
        DataDirLock::setTimeout(std::chrono::milliseconds(200));
    }
    ~LockHolder()
    {
        // Releases before joining, since the thread waits on m_release and join would not return
        // otherwise; then restores the timeout saved at construction.
        m_release.set_value();
        m_holder.join();
        DataDirLock::setTimeout(m_timeout);
    }

private:
    std::chrono::milliseconds m_timeout;
    std::promise<void> m_release;
    std::thread m_holder;
};

// Bit flags: Load | Save, that is 3, runs both steps.
enum Step
{
    Load = 1, // ensureAndLoad of a fresh store
    Save = 2  // ensureAndLoad, then saving one record
};

struct Fault
{
    const char* why;
    // Prepares the data directory; whatever it returns lives through the steps.
    std::function<std::shared_ptr<void>(TempDataDir& dir)> arrange;
    int steps;
    QString inMessage; // the Chinese words every failure must contain
};

// Lets a fresh store create the keyword file with its default content, so the fault meets an
// existing file; returns no guard.
std::shared_ptr<void> loaded(TempDataDir&)
{
    KeywordStore s;
    EXPECT_TRUE(s.ensureAndLoad().ok());
    return {};
}

// A path under the temporary root's outside directory, not under dir.path(), used as a link
// target.
QString outside(TempDataDir& dir, const QString& name)
{
    QDir(dir.root()).mkpath(QStringLiteral("outside"));
    return dir.root() + QStringLiteral("/outside/") + name;
}

} // namespace

// For each fault: arrange the directory, snapshot the tree, run the chosen steps and release the
// guard. Every result must then fail with the fault's words and name the file or the directory
// path, and the tree must be unchanged.
TEST(StoreSafety, FaultsAreRefusedWithTheirReasonAndChangeNothing)
{
    const QString file = KeywordStore::fileName();
    const Fault faults[] = {
        {"data directory writable by every user",
         [](TempDataDir& dir) {
             loaded(dir);
             ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
             return std::shared_ptr<void>();
         },
         Load | Save, QStringLiteral("chmod 700")},
        {"data directory owned by another user",
         [](TempDataDir& dir) {
             loaded(dir);
             // Fails without root, and the row then reports its own failure.
             if (::chown(QFile::encodeName(dir.path()).constData(), 65534, 65534) != 0)
                 ADD_FAILURE() << "chown needs root: run the tests as root or drop this row";
             return std::shared_ptr<void>();
         },
         Load | Save, QStringLiteral("属于另一个用户")},
        {"a FIFO in place of the store file (no command may hang on it)",
         [file](TempDataDir& dir) {
             // Creates the data directory only, with no store file yet.
             ensureDataDir().ok();
             ::mkfifo(QFile::encodeName(dir.file(file)).constData(), 0600);
             return std::shared_ptr<void>();
         },
         Load | Save, QStringLiteral("命名管道")},
        {"a link to a file outside the data directory",
         [file](TempDataDir& dir) {
             ensureDataDir().ok();
             const QString target = outside(dir, QStringLiteral("secret.dat"));
             writeBytes(target, "root-only bytes");
             QFile::link(target, dir.file(file));
             return std::shared_ptr<void>();
         },
         Load | Save, QStringLiteral("数据目录以外")},
        {"a dangling link (reading must not create its target)",
         [file](TempDataDir& dir) {
             ensureDataDir().ok();
             QFile::link(outside(dir, QStringLiteral("planted.dat")), dir.file(file));
             return std::shared_ptr<void>();
         },
         Load | Save, QStringLiteral("不存在的文件")},
        {"a link to another store file of the directory (each would write over the other's slots)",
         [file](TempDataDir& dir) {
             LinkStore links;
             EXPECT_TRUE(links.ensureAndLoad().ok());
             // A relative symbolic link to the links file beside it.
             QFile::link(LinkStore::fileName(), dir.file(file));
             return std::shared_ptr<void>();
         },
         Load | Save, QStringLiteral("是同一个文件")},
        {"a hard link to another store file",
         [file](TempDataDir& dir) {
             LinkStore links;
             EXPECT_TRUE(links.ensureAndLoad().ok());
             ::link(QFile::encodeName(dir.file(LinkStore::fileName())).constData(),
                    QFile::encodeName(dir.file(file)).constData());
             return std::shared_ptr<void>();
         },
         Load | Save, QStringLiteral("是同一个文件")},
        {"a directory in place of the store file",
         [file](TempDataDir& dir) {
             QDir().mkpath(dir.file(file));
             return std::shared_ptr<void>();
         },
         Load | Save, QStringLiteral("目录")},
        {"the disk fills up during a save",
         [](TempDataDir& dir) {
             loaded(dir);
             // The 4096-byte size limit lasts as long as the guard, through the steps.
             return std::shared_ptr<void>(std::make_shared<FileSizeLimit>(4096));
         },
         Save, QStringLiteral("文件太大")},
        {"the disk fills up while a new file is created",
         [](TempDataDir&) {
             ensureDataDir().ok();
             return std::shared_ptr<void>(std::make_shared<FileSizeLimit>(4096));
         },
         Load, QStringLiteral("文件太大")},
        {"another program holds the writers' lock",
         [](TempDataDir& dir) {
             loaded(dir);
             // The lock stays held until the guard is reset.
             return std::shared_ptr<void>(std::make_shared<LockHolder>(dir.path()));
         },
         Save, QStringLiteral("另一个程序正在保存")},
    };
    for (const Fault& f : faults) {
        TempDataDir dir;
        std::shared_ptr<void> guard = f.arrange(dir);
        // Taken after arranging, so only what the steps do is compared.
        const auto before = treeState(dir.root());
        std::vector<StoreResult> results;
        if (f.steps & Load) {
            KeywordStore s;
            results.push_back(s.ensureAndLoad());
        }
        if (f.steps & Save) {
            KeywordStore s;
            (void)s.ensureAndLoad();
            // Only the save's result is collected here; a failing load is covered by the Load
            // step.
            results.push_back(s.save(3, QStringLiteral("新词")));
        }
        // Released before the checks, so the lock or size limit no longer holds while the tree is
        // read.
        guard.reset();
        for (const StoreResult& r : results) {
            EXPECT_FALSE(r.ok()) << f.why;
            EXPECT_TRUE(r.message().contains(f.inMessage)) << f.why << ": " << r.message().toStdString();
            EXPECT_TRUE(r.message().contains(file) || r.message().contains(dir.path()))
                << f.why << ": " << r.message().toStdString();
        }
        EXPECT_EQ(treeState(dir.root()), before) << f.why;
    }
}

// A link to a file deeper inside the data directory is used: the store reads and writes through
// it, and the link stays a link.
TEST(StoreSafety, ALinkInsideTheDataDirectoryIsFollowedAndKept)
{
    TempDataDir dir;
    ASSERT_TRUE(ensureDataDir().ok());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("kept")));
    const QString real = dir.path() + QStringLiteral("/kept/") + KeywordStore::fileName();
    const QString link = dir.file(KeywordStore::fileName());
    ASSERT_TRUE(QFile::link(real, link)); // dangling until the file is made there
    // An empty file at the target, from which ensureAndLoad must still succeed.
    writeBytes(real, QByteArray());
    KeywordStore s;
    ASSERT_TRUE(s.ensureAndLoad().ok());
    ASSERT_TRUE(s.save(3, QStringLiteral("新词")).ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Record 3's 80-byte room at offset 300 of the target holds the saved keyword.
    EXPECT_EQ(Slot::trim(gbkAt(readBytes(real), 300, 80)), QStringLiteral("新词"));
}

// Two forked children save alternate records of one file at the same time. Afterwards every record
// must hold its child's text, so neither child's writes may drop the other's.
TEST(StoreSafety, TwoProcessesSavingDifferentRecordsKeepEveryRecord)
{
    TempDataDir dir;
    {
        KeywordStore s;
        ASSERT_TRUE(s.ensureAndLoad().ok());
    }
    const auto text = [](int r) { return QStringLiteral("进程写的第%1个").arg(r); };
    // A pipe as a start gate: both children block reading it until the parent closes the write
    // end, and read then returns at end of file.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // Child c saves records 1 + c, 3 + c, ...: every save reads the
            // whole file and writes it back.
            ::close(start[1]);
            char go;
            (void)::read(start[0], &go, 1); // both start together
            KeywordStore s;
            // The exit status counts failed calls, capped at 255, the largest status. _exit leaves
            // without running the test framework's teardown in the child.
            int failures = s.ensureAndLoad().ok() ? 0 : 1;
            for (int r = 1 + c; r <= KeywordStore::RecordCount; r += 2)
                failures += s.save(r, text(r)).ok() ? 0 : 1;
            ::_exit(failures > 255 ? 255 : failures);
        }
    }
    ::close(start[0]);
    ::close(start[1]); // go
    for (pid_t child : children) {
        int status = 0;
        // Each child must exit normally with status 0, that is, with no failed call.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save reported a failure";
    }
    const QByteArray bytes = readBytes(dir.file(KeywordStore::fileName()));
    QStringList lost;
    for (int r = 1; r <= KeywordStore::RecordCount; ++r) {
        // Record r's room is 80 bytes at offset 100 × r.
        if (Slot::trim(gbkAt(bytes, 100 * r, 80)) != text(r))
            lost.append(QString::number(r));
    }
    EXPECT_TRUE(lost.isEmpty()) << "records lost: " << lost.join(QLatin1Char(' ')).toStdString();
}
