#include "core/FileSetCommit.h"

#include "core/DataFiles.h"
#include "core/DirectoryEntries.h"
#include "core/ReplacementFile.h"
#include "core/StoreMessages.h"
#include "core/SystemError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <optional>
#include <variant>

struct FileSetCommit::Entry
{
    QString path;       // absolute: the file replaced
    bool inDir = false; // directly in the data directory: then `target` is its name there
    QString target;     // plain names in the data directory
    QString temp;       // the new file until it is renamed
    QString backup;     // empty when the target did not exist
    qint64 size = 0;
    QByteArray sha256; // hex
    std::unique_ptr<ReplacementFile> replacement;
};

namespace {

using Entry = FileSetCommit::Entry;
using Entries = std::vector<std::unique_ptr<Entry>>;
using Step = FileSetCommit::Step;
using Kind = DirectoryEntries::Kind;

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

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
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

// The SHA-256 (hex) of the regular file `name` when it holds `size` bytes;
// nothing when it is not such a file or cannot be read. Read a block at a
// time: a staged import can be large.
std::optional<QByteArray> digestOf(const DirectoryEntries& dir, const QString& name, qint64 size)
{
    QString problem;
    const std::unique_ptr<QFile> file = dir.openFile(name, &problem);
    if (!file || file->size() != size)
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 read = 0;
    char block[65536];
    for (;;) {
        const qint64 n = file->read(block, sizeof block);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        hash.addData(QByteArrayView(block, n));
        read += n;
    }
    if (read != size)
        return std::nullopt;
    return hash.result().toHex();
}

// Whether `name` holds exactly the new file the journal describes.
bool holdsNew(const DirectoryEntries& dir, const QString& name, const Entry& e)
{
    const std::optional<QByteArray> digest = digestOf(dir, name, e.size);
    return digest && *digest == e.sha256;
}

// Whether the directory holds `name` (one that cannot be looked at counts).
bool isThere(const DirectoryEntries& dir, const QString& name)
{
    return dir.isOpen() && dir.kindOf(name) != Kind::Missing;
}

// Permission bits as the file has them, for a copy that takes its place.
mode_t modeOf(QFileDevice::Permissions p)
{
    const struct
    {
        QFileDevice::Permission flag;
        mode_t bit;
    } bits[] = {{QFile::ReadOwner, 0400}, {QFile::WriteOwner, 0200}, {QFile::ExeOwner, 0100},
                {QFile::ReadGroup, 0040}, {QFile::WriteGroup, 0020}, {QFile::ExeGroup, 0010},
                {QFile::ReadOther, 0004}, {QFile::WriteOther, 0002}, {QFile::ExeOther, 0001}};
    mode_t mode = 0;
    for (const auto& b : bits)
        mode |= p.testFlag(b.flag) ? b.bit : 0;
    return mode;
}

// A second name for the file `target`: a hard link, or a synced copy where
// links cannot be made. Empty name and a reason on failure.
std::pair<QString, QString> keepOld(const DirectoryEntries& dir, const QString& target, int index)
{
    const QString stem = QLatin1Char('.') + target + QLatin1Char('.') + FileSetCommit::processMarker("old");
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    if (const int error = injected(Step::Backup, index); error != 0)
        return {{}, systemErrorText(error)};
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = stem;
        for (int i = 0; i < 6; ++i)
            name.append(QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]));
        bool noLinks = false;
        const QString reason = dir.link(target, name, &noLinks);
        if (reason.isEmpty())
            return {name, {}};
        if (isThere(dir, name))
            continue; // the name was taken: another one
        if (!noLinks)
            return {{}, reason};
        // No hard links here: a copy of the old bytes does the same.
        QString problem;
        const std::unique_ptr<QFile> file = dir.openFile(target, &problem);
        if (!file)
            return {{}, problem};
        const QByteArray bytes = file->readAll();
        if (bytes.size() != file->size())
            return {{}, QStringLiteral("无法读取原文件")};
        ReplacementFile copy(QDir(dir.path()).filePath(target), FileSetCommit::processMarker("old"));
        if (const QString failed = copy.prepare(bytes, modeOf(file->permissions())); !failed.isEmpty())
            return {{}, failed};
        const QString copied = QFileInfo(QFile::decodeName(copy.tempName())).fileName();
        copy.letGo();
        return {copied, {}};
    }
    return {{}, QStringLiteral("无法为原文件取一个临时名称")};
}

// ---- the journal ----------------------------------------------------------

QByteArray field(const QString& name)
{
    if (name.isEmpty())
        return "-";
    return QFile::encodeName(name).toPercentEncoding();
}

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray journalText(const Entries& entries)
{
    QByteArray text = JournalHead;
    for (const auto& e : entries) {
        text += field(e->target) + '\t' + field(e->temp) + '\t' + field(e->backup) + '\t' +
                QByteArray::number(e->size) + '\t' + e->sha256 + '\n';
    }
    text += "end " + sha256(text) + '\n';
    return text;
}

// The names a change of several files may replace in `dir` (canonical): the
// store files, the staged postings, and the files the store files' links
// inside the directory lead to (a change replaces what a link leads to).
QSet<QString> knownTargets(const QString& dir)
{
    QSet<QString> known;
    for (const QString& name : DataFiles::names() + QStringList{DataFiles::stagedPostingsName()}) {
        known.insert(name);
        const QString leadsTo = canonical(QDir(dir).filePath(name));
        if (!leadsTo.isEmpty() && QFileInfo(leadsTo).absolutePath() == dir)
            known.insert(QFileInfo(leadsTo).fileName());
    }
    return known;
}

// The entries of a journal, or why it cannot be used. Names are checked
// here, before anything is looked at.
std::variant<Entries, QString> parseJournal(const QString& dir, const QByteArray& text)
{
    const qsizetype endAt = text.lastIndexOf("end ");
    if (!text.startsWith(JournalHead) || endAt < 0 || !text.endsWith('\n') ||
        (endAt > 0 && text.at(endAt - 1) != '\n'))
        return QStringLiteral("格式不对");
    if (text.mid(endAt + 4, text.size() - endAt - 5) != sha256(text.left(endAt)))
        return QStringLiteral("校验和不符");
    const QSet<QString> known = knownTargets(dir);
    QSet<QString> named;
    Entries entries;
    const QList<QByteArray> lines = text.mid(JournalHead.size(), endAt - JournalHead.size()).split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        const auto wrong = [i](const QString& what) {
            return QStringLiteral("第 %1 项%2").arg(i + 1).arg(what);
        };
        if (f.size() != 5)
            return wrong(QStringLiteral("格式不对"));
        QString names[3];
        for (int k = 0; k < 3; ++k) {
            if (k == 2 && f[k] == "-")
                continue;
            names[k] = QFile::decodeName(QByteArray::fromPercentEncoding(f[k]));
            if (!DirectoryEntries::isPlainName(names[k]))
                return wrong(QStringLiteral("的名称 “%1” 不是数据目录本身中的文件名").arg(names[k]));
            if (named.contains(names[k]))
                return wrong(QStringLiteral("的名称 “%1” 出现了两次").arg(names[k]));
            named.insert(names[k]);
        }
        auto e = std::make_unique<Entry>();
        e->target = names[0];
        e->temp = names[1];
        e->backup = names[2];
        if (!known.contains(e->target))
            return wrong(QStringLiteral("的文件 %1 不是本程序的数据文件").arg(e->target));
        // The temporary names belong to their file.
        if (!isTemporaryOf(e->temp, e->target, QStringLiteral("new")) ||
            (!e->backup.isEmpty() && !isTemporaryOf(e->backup, e->target, QStringLiteral("old"))))
            return wrong(QStringLiteral("的临时文件名不对"));
        bool sized = false;
        e->size = f[3].toLongLong(&sized);
        if (!sized || e->size < 0 || f[4].size() != 64)
            return wrong(QStringLiteral("格式不对"));
        e->sha256 = f[4];
        entries.push_back(std::move(e));
    }
    if (entries.empty())
        return QStringLiteral("没有任何文件");
    return entries;
}

// Why the names of the entries may not be acted on: one of them is a link,
// a directory or a special file (nothing is done through it), or cannot be
// looked at. Empty when each is a regular file or not there.
QString unsafeEntry(const DirectoryEntries& dir, const Entries& entries)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        for (const QString& name : {entries[i]->target, entries[i]->temp, entries[i]->backup}) {
            if (name.isEmpty())
                continue;
            QString what;
            switch (dir.kindOf(name)) {
            case Kind::Missing:
            case Kind::File:
                continue;
            case Kind::Link:
                what = QStringLiteral("是一个符号链接");
                break;
            case Kind::Directory:
                what = QStringLiteral("是一个目录");
                break;
            case Kind::Special:
                what = QStringLiteral("不是普通文件");
                break;
            case Kind::Unreadable:
                what = QStringLiteral("无法查看");
                break;
            }
            return QStringLiteral("第 %1 项的 %2 %3").arg(i + 1).arg(name, what);
        }
    }
    return {};
}

// Why going back is not safe: a file that holds the new bytes would have to
// be deleted with no old copy to put in its place. Empty when it is safe.
QString unsafeRollBack(const DirectoryEntries& dir, const Entries& entries)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = *entries[i];
        if (!e.backup.isEmpty() && isThere(dir, e.backup))
            continue;
        if (isThere(dir, e.target) && holdsNew(dir, e.target, e))
            return e.backup.isEmpty() ? QStringLiteral("撤销时要删除没有备份的文件 %1").arg(e.target)
                                      : QStringLiteral("文件 %1 的备份 %2 已不在").arg(e.target, e.backup);
    }
    return {};
}

// Back: the new files go, the old ones get their names again. Files that did
// not exist before are removed only when `removeCreated` (the writer itself
// undoing its own change, from what it knows, not from what it read back).
// Empty when every file is old again.
QString rollBack(const DirectoryEntries& dir, const Entries& entries, bool removeCreated)
{
    // First nothing can go forward any more, so that a recovery stopped
    // half way goes back too.
    for (const auto& e : entries)
        (void)dir.remove(e->temp);
    dir.sync();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = *entries[i];
        const auto cannot = [&](const QString& reason) {
            return QStringLiteral("无法恢复文件 %1：%2")
                .arg(native(QDir(dir.path()).filePath(e.target)), reason);
        };
        if (e.backup.isEmpty()) {
            if (removeCreated && holdsNew(dir, e.target, e)) {
                if (const QString reason = dir.remove(e.target); !reason.isEmpty())
                    return cannot(reason);
            }
            continue;
        }
        if (isThere(dir, e.backup)) {
            if (const int error = injected(Step::Restore, static_cast<int>(i)); error != 0)
                return cannot(systemErrorText(error));
            // When both names are the one file already, rename leaves both.
            if (const QString reason = dir.rename(e.backup, e.target); !reason.isEmpty())
                return cannot(reason);
            (void)dir.remove(e.backup);
        } else if (holdsNew(dir, e.target, e)) {
            return cannot(QStringLiteral("原文件的备份 %1 已不在").arg(e.backup));
        }
    }
    dir.sync();
    return {};
}

// Forward: the new files not yet in place are renamed. False when one of
// them is not there whole (or a rename fails): then only back is left.
bool rollForward(const DirectoryEntries& dir, const Entries& entries)
{
    std::vector<bool> done(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        done[i] = holdsNew(dir, entries[i]->target, *entries[i]);
        if (!done[i] && !holdsNew(dir, entries[i]->temp, *entries[i]))
            return false;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = *entries[i];
        if (done[i])
            continue;
        if (injected(Step::Rename, static_cast<int>(i)) != 0 || !dir.rename(e.temp, e.target).isEmpty())
            return false;
    }
    dir.sync();
    return true;
}

// After the change went one way or the other: the journal goes, then the
// names it held. Empty when the journal is gone.
QString dropJournal(const DirectoryEntries& dir, const Entries& entries)
{
    if (const QString reason = dir.remove(FileSetCommit::journalName()); !reason.isEmpty())
        return QStringLiteral("无法删除日志 %1：%2")
            .arg(native(QDir(dir.path()).filePath(FileSetCommit::journalName())), reason);
    dir.sync();
    for (const auto& e : entries) {
        (void)dir.remove(e->temp);
        if (!e->backup.isEmpty())
            (void)dir.remove(e->backup);
    }
    return {};
}

QString journalProblem(const QString& journal, const QString& reason)
{
    return QStringLiteral("数据目录中有上次中断的保存留下的日志 %1，但%2；程序无法判断哪些文件是新的，"
                          "什么也没有改动。请检查数据文件，然后删除这个日志文件")
        .arg(native(journal), reason);
}

} // namespace

QString FileSetCommit::processMarker(const char* kind)
{
    return QStringLiteral("%1-%2-").arg(QLatin1String(kind)).arg(QCoreApplication::applicationPid());
}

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
    const DirectoryEntries dir(m_dir);
    for (const auto& e : m_entries) {
        if (e->replacement)
            e->replacement->discard();
        else if (!e->temp.isEmpty())
            (void)dir.remove(e->temp);
        if (!e->backup.isEmpty())
            (void)dir.remove(e->backup);
    }
    m_entries.clear();
}

QString FileSetCommit::add(const QString& target, const QByteArray& bytes, mode_t mode)
{
    auto written = std::make_unique<ReplacementFile>(target, processMarker("new"));
    if (QString reason = written->prepare(bytes, mode); !reason.isEmpty())
        return reason;
    return add(std::move(written));
}

QString FileSetCommit::add(std::unique_ptr<ReplacementFile> written)
{
    const QFileInfo info(written->path());
    const QString parent = canonical(info.absolutePath());
    if (parent.isEmpty())
        return QStringLiteral("文件所在的目录不存在");
    if (parent != m_dir && !parent.startsWith(m_dir + QLatin1Char('/')))
        return QStringLiteral("文件不在数据目录 %1 中").arg(native(m_dir));
    auto e = std::make_unique<Entry>();
    e->path = parent + QLatin1Char('/') + info.fileName();
    e->inDir = parent == m_dir;
    e->target = info.fileName();
    e->temp = QFileInfo(QFile::decodeName(written->tempName())).fileName();
    if (!isTemporaryOf(e->temp, e->target, QStringLiteral("new")) ||
        QFileInfo(QFile::decodeName(written->tempName())).absolutePath() != info.absolutePath())
        return QStringLiteral("临时文件 %1 不是这次保存的").arg(e->temp);
    // Two names for one file would have the second rename undo the first.
    const DirectoryEntries dir(parent);
    for (const auto& other : m_entries) {
        if (other->path == e->path ||
            (other->inDir && e->inDir && isThere(dir, e->target) && dir.sameFile(other->target, e->target)))
            return QStringLiteral("与 %1 是同一个文件").arg(native(other->path));
    }
    e->size = written->size();
    e->sha256 = written->sha256();
    e->replacement = std::move(written);
    m_entries.push_back(std::move(e));
    return {};
}

StoreResult FileSetCommit::commit()
{
    const auto failed = [this](const Entry& e, const QString& reason) {
        const StoreResult r = StoreMessages::saveFailure(e.path, reason);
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
    // The journal names files of the directory itself, nothing below it.
    for (const auto& e : m_entries) {
        if (!e->inDir)
            return failed(*e, QStringLiteral("它经由链接位于数据目录的子目录中，无法与其他文件一起替换；"
                                             "请把链接换成文件本身"));
    }
    const DirectoryEntries dir(m_dir);
    if (!dir.isOpen())
        return failed(*m_entries.front(), dir.problem());

    // 2. The old files get second names.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = *m_entries[i];
        if (!isThere(dir, e.target))
            continue;
        auto [backup, reason] = keepOld(dir, e.target, static_cast<int>(i));
        if (!reason.isEmpty())
            return failed(e, QStringLiteral("无法保留原文件：%1").arg(reason));
        e.backup = backup;
    }
    dir.sync();

    // 3. The journal, whole or not at all.
    const QString journal = m_dir + QLatin1Char('/') + journalName();
    {
        ReplacementFile file(journal, processMarker("new"));
        QString reason;
        if (const int error = injected(Step::Journal, 0); error != 0)
            reason = systemErrorText(error);
        if (reason.isEmpty())
            reason = file.prepare(journalText(m_entries), 0600);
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
            reason = dir.rename(e.temp, e.target);
        if (reason.isEmpty())
            continue;
        // Undone at once, from what this writer knows (it made the files
        // that did not exist before); the new files not yet in place go
        // first, so that only back is left.
        QString undone = rollBack(dir, m_entries, true);
        if (undone.isEmpty())
            undone = dropJournal(dir, m_entries);
        const QString path = e.path;
        m_entries.clear();
        const QString what =
            undone.isEmpty()
                ? (i == 0 ? QStringLiteral("%1；没有替换任何文件，所有文件都保持原样").arg(reason)
                          : QStringLiteral("%1；已撤销之前替换的 %2 个文件，所有文件都保持原样")
                                .arg(reason)
                                .arg(i))
                : QStringLiteral("%1；撤销之前的替换时出错（%2），下次使用数据目录时会再试")
                      .arg(reason, undone);
        return StoreMessages::saveFailure(path, what);
    }
    dir.sync();

    // 5. Done: the journal goes, then the old files' second names.
    if (injected(Step::Unjournal, 0) == 0 && dir.remove(journalName()).isEmpty()) {
        dir.sync();
        for (const auto& e : m_entries)
            if (!e->backup.isEmpty())
                (void)dir.remove(e->backup);
    }
    // Otherwise the next user finds every file new and removes the rest.
    m_entries.clear();
    return {};
}

bool FileSetCommit::hasJournal(const QString& dir)
{
    return isThere(DirectoryEntries(dir), journalName());
}

QString FileSetCommit::recover(const QString& dirPath)
{
    const QString home = canonical(dirPath);
    if (home.isEmpty())
        return {};
    const DirectoryEntries dir(home);
    const QString journal = home + QLatin1Char('/') + journalName();
    qint64 size = 0;
    switch (dir.kindOf(journalName(), &size)) {
    case Kind::Missing:
        return {};
    case Kind::File:
        break;
    default:
        return journalProblem(journal, QStringLiteral("它不是普通文件"));
    }
    if (size > JournalLimit)
        return journalProblem(journal, QStringLiteral("它太大"));
    QString problem;
    const std::unique_ptr<QFile> file = dir.openFile(journalName(), &problem);
    if (!file)
        return journalProblem(journal, QStringLiteral("无法读取它（%1）").arg(problem));
    const QByteArray text = file->read(JournalLimit + 1);
    if (text.size() > JournalLimit)
        return journalProblem(journal, QStringLiteral("它太大"));
    auto parsed = parseJournal(home, text);
    if (const QString* wrong = std::get_if<QString>(&parsed))
        return journalProblem(journal, QStringLiteral("它已损坏或不可信（%1）").arg(*wrong));
    const Entries& entries = std::get<Entries>(parsed);
    if (const QString wrong = unsafeEntry(dir, entries); !wrong.isEmpty())
        return journalProblem(journal, QStringLiteral("它不可信（%1）").arg(wrong));

    if (!rollForward(dir, entries)) {
        if (const QString wrong = unsafeRollBack(dir, entries); !wrong.isEmpty())
            return journalProblem(journal, QStringLiteral("无法安全地撤销（%1）").arg(wrong));
        if (const QString stuck = rollBack(dir, entries, false); !stuck.isEmpty())
            return stuck;
    }
    return dropJournal(dir, entries);
}

void FileSetCommit::removeLeftovers(const QString& dirPath)
{
    const DirectoryEntries dir(dirPath);
    for (const QString& name : dir.names()) {
        if (leftoverPattern().match(name).hasMatch() && dir.kindOf(name) == Kind::File &&
            !dir.isBeingWritten(name))
            (void)dir.remove(name);
    }
}
