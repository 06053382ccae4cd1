/*
 * Collects encoded rooms keyed by byte offset, together with expected texts; commitAll then does
 * the work. It checks the paths and the data directory and takes writer access. Each writer then
 * prepares its new bytes from the current file, or from the default content when the file is
 * missing. Those bytes, and any alongside files, join one FileSetCommit. After a successful commit
 * every written path is noted as the program's own write and passed to the test observer. prepare
 * reads the file that the rooms are laid over, so it runs only inside commitAll, after access is
 * taken.
 */
#include "core/SlotWriter.h"

#include "core/DataDirAccess.h"
#include "core/DirectoryEntries.h"
#include "core/FileSafety.h"
#include "core/FileSetCommit.h"
#include "core/FileStamp.h"
#include "core/ReplacementFile.h"
#include "core/SlotReader.h"
#include "core/StoreMessages.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

namespace {

SlotWriter::CommitObserver& commitObserver()
{
    // The observer is empty until setCommitObserver is called, and commitAll skips it while empty.
    static SlotWriter::CommitObserver observer;
    return observer;
}

} // namespace

SlotWriter::SlotWriter(const QString& path, DefaultContent defaults)
    : m_path(path), m_defaults(std::move(defaults))
{}

void SlotWriter::setCommitObserver(CommitObserver observer)
{
    commitObserver() = std::move(observer);
}

void SlotWriter::put(const SlotPlace& place, const QString& text)
{
    // A second put at the same pos replaces the earlier room. The map orders rooms by offset, so
    // they are laid over the image in ascending order.
    m_patches[place.pos - 1] = Slot::encodeRoom(text, place.width, place.room);
}

void SlotWriter::expect(const SlotPlace& place, const QString& text, const QString& record)
{
    // Expectations are checked in the order they were added, and the first mismatch names the
    // record in the conflict.
    m_expected.push_back({place, text, record});
}

StoreResult SlotWriter::commit()
{
    // A single writer goes through the same path as a group of writers.
    return commitAll({this});
}

StoreResult SlotWriter::checkExpected(const SlotImage& current) const
{
    const auto roomAt = [&current](const SlotPlace& place) {
        // A file cut short holds nothing past its end.
        const QByteArray& bytes = current.bytes();
        // Example: for a 10-byte file, a slot at pos 9 with room 4 gives from 8 and a length of
        // min(4, 2) = 2; a slot at pos 20 is clamped to from 10 with length 0.
        const qsizetype from = std::min<qsizetype>(place.pos - 1, bytes.size());
        return QByteArrayView(bytes).sliced(from, std::min<qsizetype>(place.room, bytes.size() - from));
    };
    const Expected* changed = nullptr;
    for (const Expected& e : m_expected) {
        // Both sides are compared trimmed, so padding alone never counts as a change.
        if (Slot::trim(Slot::decodeRoom(roomAt(e.place), e.place.width)) != e.text) {
            changed = &e;
            break;
        }
    }
    if (!changed)
        return {};
    // Changed, but to what this save writes: nothing of the other program's is lost.
    const bool alreadyThere = std::all_of(m_patches.begin(), m_patches.end(), [&](const auto& patch) {
        return roomAt({patch.first + 1, 0, static_cast<int>(patch.second.size())}) == patch.second;
    });
    if (alreadyThere)
        return {};
    return StoreMessages::changedByOthers(m_path, changed->record);
}

StoreResult SlotWriter::prepare()
{
    // These fields are reset first, so a prepare that fails leaves m_needed false and no bytes
    // from an earlier attempt.
    m_needed = false;
    m_created = false;
    m_bytes.clear();
    const auto failed = [this](const QString& reason) { return StoreMessages::saveFailure(m_path, reason); };

    const StoreTarget target = resolveStoreFile(m_path);
    if (!target.problem.isEmpty())
        return failed(target.problem);
    // A create-only writer whose file exists succeeds with m_needed false, and commitAll skips it.
    if (target.exists && m_createOnly)
        return {};

    SlotImage image;
    // New files get 0600. An existing file's permission bits are copied below, and if stat fails
    // 0600 stays.
    mode_t mode = 0600;
    if (target.exists) {
        SlotReader reader(target.path);
        if (!reader.isOpen())
            return reader.result();
        if (m_defaults) {
            // The size is checked before the whole file is read. Example: with a layout of 512
            // bytes, a 600-byte file is refused without being loaded.
            if (const qint64 extent = layoutExtent(m_defaults); reader.size() > extent)
                return failed(
                    QStringLiteral("文件有 %1 字节，比它的格式应有的 %2 字节大；多出的部分不是本程序写的，"
                                   "为免丢失，程序不会改写这个文件，请检查或移走它")
                        .arg(reader.size())
                        .arg(extent));
        }
        std::optional<QByteArray> bytes = reader.readAll();
        if (!bytes)
            return reader.result();
        image = SlotImage(std::move(*bytes));
        // Expectations are checked only against an existing file; an image built from default
        // content is never compared.
        if (StoreResult kept = checkExpected(image); !kept.ok())
            return kept;
        struct stat st;
        if (::stat(QFile::encodeName(target.path).constData(), &st) == 0)
            mode = st.st_mode & 07777;
    } else if (m_defaults) {
        // A missing file without defaults starts from an empty image, and rooms past its end are
        // zero-filled.
        m_defaults(image);
    }
    // The rooms are laid last, so they win over both the current bytes and the default content.
    for (const auto& [offset, room] : m_patches)
        image.putRoom(offset, room);

    m_needed = true;
    m_target = target.path;
    m_bytes = image.bytes();
    m_mode = mode;
    // m_created is passed to the observer after the commit.
    m_created = !target.exists;
    return {};
}

StoreResult SlotWriter::commitAll(const std::vector<SlotWriter*>& writers,
                                  std::vector<std::unique_ptr<ReplacementFile>> alongside)
{
    // An empty list succeeds without touching the directory.
    if (writers.empty())
        return {};
    for (SlotWriter* w : writers) {
        if (w->m_path.isEmpty())
            return StoreMessages::saveFailure(w->m_path, QStringLiteral("数据目录尚未确定"));
    }
    // Nothing, not even the lock file, is made in a directory we may not use.
    const QString dir = QFileInfo(writers.front()->m_path).absolutePath();
    if (const QString problem = dataDirProblem(dir); !problem.isEmpty())
        return StoreMessages::saveFailure(writers.front()->m_path, problem);
    DataDirAccess access(dir);
    if (const QString problem = access.forWriting(); !problem.isEmpty())
        return StoreMessages::saveFailure(writers.front()->m_path, problem);

    // Every writer prepares before any file is added, so one failing prepare returns before
    // anything is written.
    for (SlotWriter* w : writers) {
        if (StoreResult prepared = w->prepare(); !prepared.ok())
            return prepared;
    }
    FileSetCommit change(dir);
    for (SlotWriter* w : writers) {
        if (!w->m_needed)
            continue; // created-only and already there
        const QString reason = change.add(w->m_target, w->m_bytes, w->m_mode);
        // m_bytes is cleared once handed to the change, whether add succeeded or not.
        w->m_bytes.clear();
        if (!reason.isEmpty())
            return StoreMessages::saveFailure(w->m_path, reason);
    }
    const DirectoryEntries entries(dir);
    for (std::unique_ptr<ReplacementFile>& file : alongside) {
        const QString path = file->path();
        // Replaced by its name in the directory, never through a link.
        const DirectoryEntries::Kind kind = entries.kindOf(QFileInfo(path).fileName());
        QString reason;
        // Only files directly in the data directory pass. A name that is missing or a plain file
        // is added; a link or a directory is refused.
        if (QFileInfo(path).absolutePath() != QFileInfo(dir).absoluteFilePath())
            reason = QStringLiteral("它不在数据目录本身中");
        else if (kind != DirectoryEntries::Kind::Missing && kind != DirectoryEntries::Kind::File)
            reason = QStringLiteral("这不是普通文件（可能是符号链接或目录），程序不会替换它");
        else
            reason = change.add(std::move(file));
        if (!reason.isEmpty())
            return StoreMessages::saveFailure(path, reason);
    }
    // On failure, neither OwnWrites nor the observer is told of anything.
    if (StoreResult committed = change.commit(); !committed.ok())
        return committed;
    // Still under the lock: what we left is ours, and a watcher of the
    // directory need not tell us of it.
    for (SlotWriter* w : writers)
        if (w->m_needed)
            OwnWrites::note(w->m_path);
    // The observer is called once per written file, in the order of `writers`, and only after the
    // whole change has been committed.
    if (commitObserver()) {
        for (SlotWriter* w : writers)
            if (w->m_needed)
                commitObserver()(w->m_path, w->m_created);
    }
    return {};
}
