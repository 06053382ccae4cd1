/*
 * Reads and writes fixed-place text slots in store files under DataDir. SlotReader opens the file
 * once and decodes one room per get, recording failures in its result. SlotWriter only gathers
 * encoded rooms keyed by byte offset in put; commit rewrites the whole file through QSaveFile,
 * streaming the old bytes in chunks with the rooms laid over them and appending rooms past the old
 * end. The file is replaced only when every write succeeded, and a registered observer then hears
 * of it.
 */
#include "core/SlotFile.h"

#include "core/Gbk.h"
#include "core/SharedState.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace Slot {

QString fit(const QString& text, int width)
{
    if (text.size() >= width)
        return text.left(width);
    return text + QString(width - text.size(), QLatin1Char(' '));
}

QString trim(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

QByteArray encodeRoom(const QString& text, int width, int room)
{
    const QString padded = fit(text, width);
    QByteArray bytes = Gbk::encode(padded);
    if (bytes.size() > room) {
        // Only the link address (90 characters in 100 bytes) can overflow:
        // drop whole characters from the end until the rest fits.
        qsizetype keep = padded.size();
        while (keep > 0 && bytes.size() > room) {
            --keep;
            if (keep > 0 && padded.at(keep).isLowSurrogate() && padded.at(keep - 1).isHighSurrogate())
                --keep;
            bytes = Gbk::encode(padded.left(keep));
        }
    }
    if (bytes.size() < room)
        bytes.append(room - bytes.size(), ' ');
    return bytes;
}

QString decodeRoom(QByteArrayView bytes, int width)
{
    return fit(Gbk::decode(bytes), width);
}

QString firstUnstorable(const QString& text)
{
    const auto survives = [](const QString& t) { return Gbk::decode(Gbk::encode(t)) == t; };
    if (survives(text))
        return {};
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString c = text.mid(i, n);
        if (!survives(c))
            return c;
        i += n;
    }
    return {};
}

} // namespace Slot

StoreResult unstorableFailure(const QString& path, const QString& field, const QString& character)
{
    const char32_t u = character.size() == 2 ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                                             : character.at(0).unicode();
    return StoreResult::failure(
        QStringLiteral("无法保存文件 %1：%2中的字符“%3”（U+%4）没有 GBK 编码，请删去后再保存")
            .arg(QDir::toNativeSeparators(path), field, character,
                 QString::number(static_cast<uint>(u), 16).toUpper().rightJustified(4, u'0')));
}

StoreResult ensureDataDir()
{
    const QFileInfo info(DataDir);
    // An existing directory is accepted as it is, whatever its permissions.
    if (info.isDir())
        return {};
    const QString absolute = info.absoluteFilePath();
    QDir parent = info.absoluteDir();
    // The parents are made with default permissions; only the last level gets owner-only bits. A
    // file already at that path makes the mkdir fail.
    if (!parent.exists() && !QDir().mkpath(parent.absolutePath()))
        return StoreResult::failure(
            QStringLiteral("无法创建数据目录 %1").arg(QDir::toNativeSeparators(absolute)));
    if (!QDir().mkdir(absolute, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return StoreResult::failure(
            QStringLiteral("无法创建数据目录 %1").arg(QDir::toNativeSeparators(absolute)));
    return {};
}

QString storePath(const QString& fileName)
{
    return QDir(DataDir).filePath(fileName);
}

bool storeFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

namespace {

QString describe(const QString& what, const QString& path, const QString& reason)
{
    return QStringLiteral("%1 %2：%3").arg(what, QDir::toNativeSeparators(path), reason);
}

} // namespace

SlotReader::SlotReader(const QString& path) : m_file(path)
{
    // A missing file is told apart from one that cannot be opened; either way the file stays
    // closed and every get returns nullopt.
    if (!QFileInfo::exists(path))
        m_result = StoreResult::failure(
            describe(QStringLiteral("无法读取文件"), path, QStringLiteral("文件不存在")));
    else if (!m_file.open(QIODevice::ReadOnly))
        m_result = StoreResult::failure(describe(QStringLiteral("无法读取文件"), path, m_file.errorString()));
    else
        m_size = m_file.size();
}

std::optional<QString> SlotReader::get(const SlotPlace& place)
{
    if (!m_file.isOpen())
        return std::nullopt;
    const qint64 offset = place.pos - 1;
    QByteArray bytes;
    // A room that starts at or past the end reads as empty bytes, and one cut by the end reads
    // short; decodeRoom pads either with spaces to width, so a shorter file reads as blank slots.
    if (offset < m_size) {
        if (!m_file.seek(offset)) {
            m_result.merge(StoreResult::failure(
                describe(QStringLiteral("无法读取文件"), m_file.fileName(), m_file.errorString())));
            return std::nullopt;
        }
        bytes = m_file.read(place.room);
        // Only a null result with an error set counts as a failure; a short read is kept.
        if (bytes.isNull() && m_file.error() != QFileDevice::NoError) {
            m_result.merge(StoreResult::failure(
                describe(QStringLiteral("无法读取文件"), m_file.fileName(), m_file.errorString())));
            return std::nullopt;
        }
    }
    return Slot::decodeRoom(bytes, place.width);
}

namespace {

SlotWriter::CommitObserver& commitObserver()
{
    static SlotWriter::CommitObserver observer;
    return observer;
}

} // namespace

StoreResult SlotReader::getAll(QStringList& into, int first, int last,
                               const std::function<SlotPlace(int)>& place)
{
    // Works on a copy so that into keeps its old values if any slot fails; k indexes into
    // directly, so into must already hold at least last + 1 entries.
    QStringList fresh = into;
    for (int k = first; k <= last; ++k) {
        const auto slot = get(place(k));
        if (!slot)
            return m_result.ok()
                       ? StoreResult::failure(QStringLiteral("无法读取文件 %1").arg(m_file.fileName()))
                       : m_result;
        fresh[k] = *slot;
    }
    into = fresh;
    return {};
}

SlotWriter::SlotWriter(const QString& path) : m_path(path) {}

void SlotWriter::setCommitObserver(CommitObserver observer)
{
    commitObserver() = std::move(observer);
}

void SlotWriter::put(const SlotPlace& place, const QString& text)
{
    // Keyed by 0-based offset, so a second put at the same place replaces the first; the widest
    // room sets how far back commit looks for rooms that start before a chunk.
    m_patches[place.pos - 1] = Slot::encodeRoom(text, place.width, place.room);
    m_widestRoom = std::max(m_widestRoom, place.room);
}

StoreResult SlotWriter::commit()
{
    const auto failed = [this](const QString& reason) {
        return StoreResult::failure(describe(QStringLiteral("无法保存文件"), m_path, reason));
    };

    QFile in(m_path);
    const bool exists = QFileInfo::exists(m_path);
    if (exists && !in.open(QIODevice::ReadOnly))
        return failed(in.errorString());

    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return failed(out.errorString());
    if (!exists)
        out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    // Copy the old bytes chunk by chunk, laying each room over them.
    qint64 offset = 0;
    if (exists) {
        constexpr qint64 ChunkSize = 64 * 1024;
        for (;;) {
            QByteArray chunk = in.read(ChunkSize);
            if (chunk.isEmpty()) {
                // cancelWriting drops the new file, so the old one is left as it was.
                if (in.error() != QFileDevice::NoError) {
                    out.cancelWriting();
                    return failed(in.errorString());
                }
                break;
            }
            const qint64 chunkEnd = offset + chunk.size();
            // Starting widestRoom bytes back finds a room that begins in an earlier chunk but
            // reaches into this one: with widestRoom 100, a 100-byte room at 65500 is found for
            // the chunk at 65536, and its last 64 bytes land at the chunk's start.
            for (auto it = m_patches.lower_bound(offset - m_widestRoom); it != m_patches.end(); ++it) {
                const qint64 start = it->first;
                const qint64 end = start + it->second.size();
                // Rooms come in offset order, so the first one starting at or past this chunk's
                // end ends the scan.
                if (start >= chunkEnd)
                    break;
                if (end <= offset)
                    continue;
                const qint64 from = std::max(start, offset);
                const qint64 to = std::min(end, chunkEnd);
                std::copy_n(it->second.constData() + (from - start), to - from,
                            chunk.data() + (from - offset));
            }
            if (out.write(chunk) != chunk.size()) {
                out.cancelWriting();
                return failed(out.errorString());
            }
            offset = chunkEnd;
        }
    }

    // Rooms at or past the old end: zero bytes fill any gap, as a write past
    // the end of a file does.
    for (const auto& [start, bytes] : m_patches) {
        const qint64 end = start + bytes.size();
        if (end <= offset)
            continue;
        if (start > offset) {
            // A room starting past the current end: with an old size of 10 and a room at 15, five
            // zero bytes come first.
            const QByteArray gap(start - offset, '\0');
            if (out.write(gap) != gap.size()) {
                out.cancelWriting();
                return failed(out.errorString());
            }
            offset = start;
        }
        // A room straddling the old end writes only its part past it; offset - start is 0 when the
        // gap was just filled.
        const QByteArray tail = bytes.mid(offset - start);
        if (out.write(tail) != tail.size()) {
            out.cancelWriting();
            return failed(out.errorString());
        }
        offset = end;
    }

    // Nothing replaces the file before this point; a failed commit leaves the old file in place.
    if (!out.commit())
        return failed(out.errorString());
    // The observer hears only of a successful commit, with the path and whether the file was new.
    if (commitObserver())
        commitObserver()(m_path, !exists);
    return {};
}
