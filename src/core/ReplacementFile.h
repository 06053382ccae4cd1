#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>
#include <sys/types.h>

// Replaces a file whole. The new bytes go to a temporary file beside it,
// every write checked (a short write is a failure), flushed and synced to
// disk, and only then renamed over the file; until publish() the file is
// untouched. A replacement that fails or is dropped removes its temporary
// file. Reasons come back in Chinese, the system's own reason kept.
class ReplacementFile
{
public:
    // The temporary file is named ".<file name>.<tempMarker>XXXXXX".
    explicit ReplacementFile(const QString& path, const QString& tempMarker = {});
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Writes the temporary file with permission bits `mode`. Empty when it
    // is written and synced, otherwise why not.
    QString prepare(const QByteArray& bytes, mode_t mode);

    // The same, piece by piece, for a file too large to be made in memory:
    // begin() creates the temporary file, append() adds bytes (gathered into
    // blocks), finish() writes the rest, sets the permission bits and syncs.
    // Each returns why it failed; after a failure the temporary file is gone
    // and every later call fails the same way.
    QString begin();
    QString append(QByteArrayView bytes);
    QString finish(mode_t mode);
    // What was written so far: its length and its SHA-256 in hex (complete
    // once finish() succeeded).
    qint64 size() const { return m_size; }
    QByteArray sha256() const { return m_hash.result().toHex(); }

    // Renames the prepared file over the path. Empty when done.
    QString publish();
    // Removes the temporary file if it is still there.
    void discard();

    const QString& path() const { return m_path; }
    // Encoded name of the prepared temporary file, empty when there is none.
    const QByteArray& tempName() const { return m_temp; }
    // The temporary file is someone else's now (renamed or named in a
    // journal): it is no longer removed by this object.
    void letGo() { m_temp.clear(); }

private:
    // Writes out the gathered bytes.
    QString flushPending();
    // Keeps the first failure, removes the temporary file; returns the failure.
    QString failed(const QString& reason);
    void closeFile();

    QString m_path;
    QString m_marker;
    QByteArray m_temp; // encoded name of the temporary file, empty when none
    int m_fd = -1;     // open while it is being written
    QByteArray m_pending;
    qint64 m_size = 0;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    QString m_failure;
};
