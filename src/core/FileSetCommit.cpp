#include "core/FileSetCommit.h"

#include "core/ReplacementFile.h"
#include "core/StoreMessages.h"
#include "core/SystemError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

struct FileSetCommit::Entry
{
    QString target; // absolute
    QString temp;   // absolute; the new file until it is renamed
    QString backup; // absolute; empty when the target did not exist
    qint64 size = 0;
    QByteArray sha256; // hex
    std::unique_ptr<ReplacementFile> replacement;
};

namespace {

using Entry = FileSetCommit::Entry;
using Step = FileSetCommit::Step;

constexpr qint64 JournalLimit = 1 << 20;
const QByteArray JournalHead = "morrowleaf-journal 1\n";

FileSetCommit::FaultHook& faultHook()
{
    static FileSetCommit::FaultHook hook;
    return hook;
}

// The error number a test injects before a step, 0 to go on.
int injected(Step step, int index)
{
    return faultHook() ? faultHook()(step, index) : 0;
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString canonical(const QString& path)
{
    char resolved[PATH_MAX];
    if (!::realpath(encoded(path).constData(), resolved))
        return {};
    return QFile::decodeName(resolved);
}

QString processMarker(const char* kind)
{
    return QStringLiteral("%1-%2-").arg(QLatin1String(kind)).arg(::getpid());
}

// Temporary names carry the name of their file, a kind and the writer's process.
const QRegularExpression& leftoverPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.(new|old)-[0-9]+-[A-Za-z0-9]{6}$"));
    return pattern;
}

bool isTemporaryOf(const QString& name, const QString& fileName, const QString& kind)
{
    const QRegularExpressionMatch m = leftoverPattern().match(name);
    return m.hasMatch() && m.captured(1) == fileName && m.captured(2) == kind;
}

void syncDirectory(const QString& dir)
{
    const int fd = ::open(encoded(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void syncDirectoriesOf(const std::vector<QString>& paths)
{
    QSet<QString> dirs;
    for (const QString& p : paths)
        dirs.insert(QFileInfo(p).absolutePath());
    for (const QString& d : dirs)
        syncDirectory(d);
}

bool exists(const QString& path)
{
    struct stat st;
    return ::lstat(encoded(path).constData(), &st) == 0;
}

// Removes `path`; a name already gone counts as removed.
bool removed(const QString& path)
{
    return ::unlink(encoded(path).constData()) == 0 || errno == ENOENT;
}

// The bytes of a regular file expected to hold `size` bytes; nothing when it
// is not such a file or cannot be read.
std::optional<QByteArray> bytesOf(const QString& path, qint64 size)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != size) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size - got, got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got != size)
        return std::nullopt;
    return bytes;
}

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Whether `path` holds exactly the new file the journal describes.
bool holdsNew(const QString& path, const Entry& e)
{
    const std::optional<QByteArray> bytes = bytesOf(path, e.size);
    return bytes && sha256(*bytes) == e.sha256;
}

QString renameFile(const QString& from, const QString& to)
{
    if (::rename(encoded(from).constData(), encoded(to).constData()) != 0)
        return systemErrorText(errno);
    return {};
}

// A second name for the file at `target` in its directory: a hard link, or a
// synced copy where links cannot be made. Empty path and a reason on failure.
std::pair<QString, QString> keepOld(const QString& target, int index)
{
    const QFileInfo info(target);
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
                         processMarker("old");
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    if (const int error = injected(Step::Backup, index); error != 0)
        return {{}, systemErrorText(error)};
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = stem;
        for (int i = 0; i < 6; ++i)
            name.append(QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]));
        if (::link(encoded(target).constData(), encoded(name).constData()) == 0)
            return {name, {}};
        if (errno == EEXIST)
            continue;
        if (errno != EPERM && errno != EXDEV && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS)
            return {{}, systemErrorText(errno)};
        // No hard links here: a copy of the old bytes does the same.
        struct stat st;
        if (::stat(encoded(target).constData(), &st) != 0)
            return {{}, systemErrorText(errno)};
        const std::optional<QByteArray> bytes = bytesOf(target, st.st_size);
        if (!bytes)
            return {{}, QStringLiteral("无法读取原文件")};
        ReplacementFile copy(target, processMarker("old"));
        if (const QString reason = copy.prepare(*bytes, st.st_mode & 07777); !reason.isEmpty())
            return {{}, reason};
        const QString copied = QFile::decodeName(copy.tempName());
        copy.letGo();
        return {copied, {}};
    }
    return {{}, QStringLiteral("无法为原文件取一个临时名称")};
}

// ---- the journal ----------------------------------------------------------

QByteArray field(const QString& canonicalDir, const QString& path)
{
    if (path.isEmpty())
        return "-";
    return encoded(QDir(canonicalDir).relativeFilePath(path)).toPercentEncoding("/");
}

QByteArray journalText(const QString& canonicalDir, const std::vector<std::unique_ptr<Entry>>& entries)
{
    QByteArray text = JournalHead;
    for (const auto& e : entries) {
        text += field(canonicalDir, e->target) + '\t' + field(canonicalDir, e->temp) + '\t' +
                field(canonicalDir, e->backup) + '\t' + QByteArray::number(e->size) + '\t' + e->sha256 + '\n';
    }
    text += "end " + sha256(text) + '\n';
    return text;
}

// A path of the journal back to a path under `dir`: relative, without "."
// or ".." steps, so that a journal cannot name a file elsewhere.
std::optional<QString> pathIn(const QString& dir, const QByteArray& fieldText)
{
    const QString relative = QFile::decodeName(QByteArray::fromPercentEncoding(fieldText));
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')))
        return std::nullopt;
    for (const QString& step : relative.split(QLatin1Char('/'))) {
        if (step.isEmpty() || step == QStringLiteral(".") || step == QStringLiteral(".."))
            return std::nullopt;
    }
    return dir + QLatin1Char('/') + relative;
}

// The entries of a journal, or why it cannot be used.
std::variant<std::vector<std::unique_ptr<Entry>>, QString> parseJournal(const QString& dir,
                                                                        const QByteArray& text)
{
    const qsizetype endAt = text.lastIndexOf("end ");
    if (!text.startsWith(JournalHead) || endAt < 0 || !text.endsWith('\n') ||
        (endAt > 0 && text.at(endAt - 1) != '\n'))
        return QStringLiteral("格式不对");
    if (text.mid(endAt + 4, text.size() - endAt - 5) != sha256(text.left(endAt)))
        return QStringLiteral("校验和不符");
    std::vector<std::unique_ptr<Entry>> entries;
    const QList<QByteArray> lines = text.mid(JournalHead.size(), endAt - JournalHead.size()).split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        if (f.size() != 5)
            return QStringLiteral("第 %1 项格式不对").arg(i + 1);
        auto e = std::make_unique<Entry>();
        const auto target = pathIn(dir, f[0]);
        const auto temp = pathIn(dir, f[1]);
        const auto backup = f[2] == "-" ? std::optional<QString>(QString()) : pathIn(dir, f[2]);
        bool sized = false;
        e->size = f[3].toLongLong(&sized);
        if (!target || !temp || !backup || !sized || e->size < 0 || f[4].size() != 64)
            return QStringLiteral("第 %1 项格式不对").arg(i + 1);
        // The temporary names belong to their file and lie beside it.
        const QFileInfo t(*target);
        const auto beside = [&t](const QString& other, const char* kind) {
            const QFileInfo o(other);
            return o.absolutePath() == t.absolutePath() &&
                   isTemporaryOf(o.fileName(), t.fileName(), QLatin1String(kind));
        };
        if (!beside(*temp, "new") || (!backup->isEmpty() && !beside(*backup, "old")))
            return QStringLiteral("第 %1 项的临时文件名不对").arg(i + 1);
        e->target = *target;
        e->temp = *temp;
        e->backup = *backup;
        e->sha256 = f[4];
        entries.push_back(std::move(e));
    }
    if (entries.empty())
        return QStringLiteral("没有任何文件");
    return entries;
}

// Back: the new files go, the old ones get their names again, files that did
// not exist before are removed. Empty when every file is old again.
QString rollBack(const std::vector<std::unique_ptr<Entry>>& entries)
{
    // First nothing can go forward any more, so that a recovery stopped
    // half way goes back too.
    for (const auto& e : entries)
        removed(e->temp);
    std::vector<QString> touched;
    for (const auto& e : entries)
        touched.push_back(e->target);
    syncDirectoriesOf(touched);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = *entries[i];
        const auto cannot = [&e](const QString& reason) {
            return QStringLiteral("无法恢复文件 %1：%2").arg(native(e.target), reason);
        };
        if (e.backup.isEmpty()) {
            if (holdsNew(e.target, e) && !removed(e.target))
                return cannot(systemErrorText(errno));
            continue;
        }
        if (exists(e.backup)) {
            if (const int error = injected(Step::Restore, static_cast<int>(i)); error != 0)
                return cannot(systemErrorText(error));
            // When both names are the one file already, rename leaves both.
            if (const QString reason = renameFile(e.backup, e.target); !reason.isEmpty())
                return cannot(reason);
            removed(e.backup);
        } else if (holdsNew(e.target, e)) {
            return cannot(QStringLiteral("原文件的备份 %1 已不在").arg(native(e.backup)));
        }
    }
    syncDirectoriesOf(touched);
    return {};
}

// Forward: the new files not yet in place are renamed. False when one of
// them is not there whole (or a rename fails): then only back is left.
bool rollForward(const std::vector<std::unique_ptr<Entry>>& entries)
{
    std::vector<bool> done(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        done[i] = holdsNew(entries[i]->target, *entries[i]);
        if (!done[i] && !holdsNew(entries[i]->temp, *entries[i]))
            return false;
    }
    std::vector<QString> touched;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = *entries[i];
        touched.push_back(e.target);
        if (done[i])
            continue;
        if (injected(Step::Rename, static_cast<int>(i)) != 0 || !renameFile(e.temp, e.target).isEmpty())
            return false;
    }
    syncDirectoriesOf(touched);
    return true;
}

QString journalProblem(const QString& journal, const QString& reason)
{
    return QStringLiteral("数据目录中有上次中断的保存留下的日志 %1，但%2；程序无法判断哪些文件是新的。"
                          "请检查数据文件，然后删除这个日志文件")
        .arg(native(journal), reason);
}

} // namespace

FileSetCommit::FileSetCommit(const QString& dir)
{
    m_dir = canonical(dir);
    if (m_dir.isEmpty())
        m_dir = QFileInfo(dir).absoluteFilePath();
}

FileSetCommit::~FileSetCommit()
{
    discard();
}

void FileSetCommit::setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

void FileSetCommit::discard()
{
    for (const auto& e : m_entries) {
        if (e->replacement)
            e->replacement->discard();
        else if (!e->temp.isEmpty())
            removed(e->temp);
        if (!e->backup.isEmpty())
            removed(e->backup);
    }
    m_entries.clear();
}

QString FileSetCommit::add(const QString& target, const QByteArray& bytes, mode_t mode)
{
    const QFileInfo info(target);
    const QString parent = canonical(info.absolutePath());
    if (parent.isEmpty())
        return systemErrorText(errno);
    if (parent != m_dir && !parent.startsWith(m_dir + QLatin1Char('/')))
        return QStringLiteral("文件不在数据目录 %1 中").arg(native(m_dir));
    auto e = std::make_unique<Entry>();
    e->target = parent + QLatin1Char('/') + info.fileName();
    // Two names for one file would have the second rename undo the first.
    struct stat mine;
    const bool present = ::stat(encoded(e->target).constData(), &mine) == 0;
    for (const auto& other : m_entries) {
        struct stat theirs;
        if (other->target == e->target ||
            (present && ::stat(encoded(other->target).constData(), &theirs) == 0 &&
             theirs.st_dev == mine.st_dev && theirs.st_ino == mine.st_ino))
            return QStringLiteral("与 %1 是同一个文件").arg(native(other->target));
    }
    e->replacement = std::make_unique<ReplacementFile>(e->target, processMarker("new"));
    if (QString reason = e->replacement->prepare(bytes, mode); !reason.isEmpty())
        return reason;
    e->temp = QFile::decodeName(e->replacement->tempName());
    e->size = bytes.size();
    e->sha256 = sha256(bytes);
    m_entries.push_back(std::move(e));
    return {};
}

StoreResult FileSetCommit::commit()
{
    const auto failed = [this](const Entry& e, const QString& reason) {
        const StoreResult r = StoreMessages::saveFailure(e.target, reason);
        discard();
        return r;
    };
    if (m_entries.empty())
        return {};
    if (m_entries.size() == 1) {
        Entry& e = *m_entries.front();
        if (const int error = injected(Step::Rename, 0); error != 0)
            return failed(e, systemErrorText(error));
        if (const QString reason = e.replacement->publish(); !reason.isEmpty())
            return failed(e, reason);
        m_entries.clear();
        return {};
    }

    // 2. The old files get second names.
    std::vector<QString> touched;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = *m_entries[i];
        touched.push_back(e.target);
        if (!exists(e.target))
            continue;
        auto [backup, reason] = keepOld(e.target, static_cast<int>(i));
        if (!reason.isEmpty())
            return failed(e, QStringLiteral("无法保留原文件：%1").arg(reason));
        e.backup = backup;
    }
    syncDirectoriesOf(touched);

    // 3. The journal, whole or not at all.
    const QString journal = m_dir + QLatin1Char('/') + journalName();
    {
        ReplacementFile file(journal, processMarker("new"));
        QString reason;
        if (const int error = injected(Step::Journal, 0); error != 0)
            reason = systemErrorText(error);
        if (reason.isEmpty())
            reason = file.prepare(journalText(m_dir, m_entries), 0600);
        if (reason.isEmpty())
            reason = file.publish();
        if (!reason.isEmpty()) {
            const StoreResult r =
                StoreMessages::saveFailure(journal, QStringLiteral("无法写入日志：%1").arg(reason));
            discard();
            return r;
        }
    }
    for (const auto& e : m_entries)
        e->replacement->letGo(); // from here on the journal owns them

    // 4. The renames.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = *m_entries[i];
        QString reason;
        if (const int error = injected(Step::Rename, static_cast<int>(i)); error != 0)
            reason = systemErrorText(error);
        if (reason.isEmpty())
            reason = renameFile(e.temp, e.target);
        if (reason.isEmpty())
            continue;
        // Undone as a later user would undo it: the new files not yet in
        // place go first, so that only back is left.
        for (size_t j = i; j < m_entries.size(); ++j)
            removed(m_entries[j]->temp);
        const QString target = e.target;
        const QString undone = recover(m_dir);
        m_entries.clear();
        const QString what =
            undone.isEmpty()
                ? (i == 0 ? QStringLiteral("%1；没有替换任何文件，所有文件都保持原样").arg(reason)
                          : QStringLiteral("%1；已撤销之前替换的 %2 个文件，所有文件都保持原样")
                                .arg(reason)
                                .arg(i))
                : QStringLiteral("%1；撤销之前的替换时出错（%2），下次使用数据目录时会再试")
                      .arg(reason, undone);
        return StoreMessages::saveFailure(target, what);
    }
    syncDirectoriesOf(touched);

    // 5. Done: the journal goes, then the old files' second names.
    if (injected(Step::Unjournal, 0) == 0 && removed(journal)) {
        syncDirectory(m_dir);
        for (const auto& e : m_entries)
            if (!e->backup.isEmpty())
                removed(e->backup);
    }
    // Otherwise the next user finds every file new and removes the rest.
    m_entries.clear();
    return {};
}

bool FileSetCommit::hasJournal(const QString& dir)
{
    return exists(QDir(dir).filePath(journalName()));
}

QString FileSetCommit::recover(const QString& dir)
{
    const QString home = canonical(dir);
    if (home.isEmpty())
        return {};
    const QString journal = home + QLatin1Char('/') + journalName();
    struct stat st;
    if (::lstat(encoded(journal).constData(), &st) != 0)
        return {};
    if (!S_ISREG(st.st_mode))
        return journalProblem(journal, QStringLiteral("它不是普通文件"));
    if (st.st_size > JournalLimit)
        return journalProblem(journal, QStringLiteral("它太大"));
    const std::optional<QByteArray> text = bytesOf(journal, st.st_size);
    if (!text)
        return journalProblem(journal, QStringLiteral("无法读取它"));
    auto parsed = parseJournal(home, *text);
    if (const QString* problem = std::get_if<QString>(&parsed))
        return journalProblem(journal, QStringLiteral("它已损坏（%1）").arg(*problem));
    const auto& entries = std::get<std::vector<std::unique_ptr<Entry>>>(parsed);

    if (!rollForward(entries)) {
        if (const QString problem = rollBack(entries); !problem.isEmpty())
            return problem;
    }
    if (!removed(journal))
        return QStringLiteral("无法删除日志 %1：%2").arg(native(journal), systemErrorText(errno));
    syncDirectory(home);
    for (const auto& e : entries) {
        removed(e->temp);
        if (!e->backup.isEmpty())
            removed(e->backup);
    }
    return {};
}

void FileSetCommit::removeLeftovers(const QString& dir)
{
    DIR* d = ::opendir(encoded(dir).constData());
    if (!d)
        return;
    QStringList leftovers;
    while (const dirent* entry = ::readdir(d)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (leftoverPattern().match(name).hasMatch())
            leftovers.append(name);
    }
    ::closedir(d);
    for (const QString& name : leftovers) {
        const QString path = QDir(dir).filePath(name);
        struct stat st;
        if (::lstat(encoded(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
            removed(path);
    }
}
