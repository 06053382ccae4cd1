#include "core/SlotWriter.h"

#include "core/DataDirLock.h"
#include "core/FileSafety.h"
#include "core/SlotReader.h"
#include "core/StoreMessages.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

SlotWriter::CommitObserver& commitObserver()
{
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
    m_patches[place.pos - 1] = Slot::encodeRoom(text, place.width, place.room);
}

StoreResult SlotWriter::commit()
{
    return commitAll({this});
}

StoreResult SlotWriter::prepare()
{
    m_replacement.reset();
    m_created = false;
    const auto failed = [this](const QString& reason) { return StoreMessages::saveFailure(m_path, reason); };

    const StoreTarget target = resolveStoreFile(m_path);
    if (!target.problem.isEmpty())
        return failed(target.problem);
    if (target.exists && m_createOnly)
        return {};

    SlotImage image;
    mode_t mode = 0600;
    if (target.exists) {
        SlotReader reader(target.path);
        std::optional<QByteArray> bytes = reader.readAll();
        if (!bytes)
            return reader.result();
        image = SlotImage(std::move(*bytes));
        struct stat st;
        if (::stat(QFile::encodeName(target.path).constData(), &st) == 0)
            mode = st.st_mode & 07777;
    } else if (m_defaults) {
        m_defaults(image);
    }
    for (const auto& [offset, room] : m_patches)
        image.putRoom(offset, room);

    auto replacement = std::make_unique<ReplacementFile>(target.path);
    if (const QString reason = replacement->prepare(image.bytes(), mode); !reason.isEmpty())
        return failed(reason);
    m_replacement = std::move(replacement);
    m_created = !target.exists;
    return {};
}

StoreResult SlotWriter::commitAll(const std::vector<SlotWriter*>& writers)
{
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
    DataDirLock lock(dir);
    if (const QString problem = lock.take(); !problem.isEmpty())
        return StoreMessages::saveFailure(writers.front()->m_path, problem);

    const auto dropAll = [&writers] {
        for (SlotWriter* w : writers)
            w->m_replacement.reset();
    };
    for (SlotWriter* w : writers) {
        if (StoreResult prepared = w->prepare(); !prepared.ok()) {
            dropAll();
            return prepared;
        }
    }
    for (SlotWriter* w : writers) {
        if (!w->m_replacement)
            continue; // created-only and already there
        if (const QString reason = w->m_replacement->publish(); !reason.isEmpty()) {
            const StoreResult failed = StoreMessages::saveFailure(w->m_path, reason);
            dropAll();
            return failed;
        }
        w->m_replacement.reset();
        if (commitObserver())
            commitObserver()(w->m_path, w->m_created);
    }
    return {};
}
