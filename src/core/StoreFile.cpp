/*
 * Ties one store's file name and default content to the shared ensure step, to slot reads, and to
 * messages that name the file. ensure must run first, because it sets m_path, which readers and
 * writers open.
 */
#include "core/StoreFile.h"

#include "core/FileSafety.h"
#include "core/SharedState.h"
#include "core/SlotReader.h"

#include <QDir>

StoreFile::StoreFile(QString fileName, DefaultContent defaults)
    : m_fileName(std::move(fileName)), m_defaults(std::move(defaults))
{}

StoreResult StoreFile::ensure()
{
    StoreResult result = ensureDataDir();
    // The path is set even when ensureDataDir failed, so later messages name the full path while
    // the result keeps the directory's failure.
    m_path = storePath(m_fileName);
    // A link, a pipe or a directory under the name is not replaced: reading it
    // tells the user what is wrong.
    const StoreTarget target = resolveStoreFile(m_path);
    // A problem reported by resolveStoreFile is not merged here; it surfaces when the file is next
    // read.
    if (result.ok() && target.problem.isEmpty() && !target.exists) {
        SlotWriter writer(m_path, m_defaults);
        // createOnly covers a file made by another program after this check: prepare then finds it
        // and leaves it as it is.
        writer.createOnly();
        result.merge(writer.commit());
    }
    return result;
}

StoreResult StoreFile::readSlots(QStringList& buffer, QStringList& texts, int first, int last,
                                 const std::function<SlotPlace(int)>& place) const
{
    SlotReader reader(m_path);
    // On failure getAll has left buffer unchanged, and texts are written only after success, so
    // both stay as they were.
    if (StoreResult read = reader.getAll(buffer, first, last, place); !read.ok())
        return read;
    for (int k = first; k <= last; ++k)
        texts[k] = Slot::trim(buffer[k]);
    return {};
}

StoreResult StoreFile::noSuchRecord(Access access, int n, int count, const QString& unit) const
{
    const QString reason = QStringLiteral("没有第 %1 %2，应为 1 到 %3").arg(n).arg(unit).arg(count);
    // Example: noSuchRecord(Read, 0, 100, unit) gives a read failure naming record 0 and the range
    // 1 to 100.
    return access == Access::Read ? readFailure(reason) : saveFailure(reason);
}

StoreResult StoreFile::checkTag(Access access, int tag) const
{
    if (tag >= 1 && tag <= TagCount)
        return {};
    return noSuchRecord(access, tag, TagCount, QStringLiteral("个标签"));
}

StoreResult StoreFile::unstorable(const QString& field, const QString& character) const
{
    return saveFailure(Slot::unstorableReason(field, character));
}
