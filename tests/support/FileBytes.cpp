/*
 * Whole-file byte helpers for the store-file tests. changedRuns scans two byte images for the
 * spans where they differ. onlyRoomsChanged walks every byte of those spans and checks it against
 * the allowed 1-based rooms. treeState snapshots a directory tree by looking at each entry itself,
 * so links and special files are recorded without being followed or opened.
 */
#include "support/FileBytes.h"

#include "core/Gbk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed open writes nothing and reports nothing.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

std::vector<std::pair<qsizetype, qsizetype>> changedRuns(const QByteArray& before, const QByteArray& after)
{
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    const qsizetype n = std::max(before.size(), after.size());
    qsizetype i = 0;
    while (i < n) {
        const auto differs = [&](qsizetype j) {
            // Past the shorter image's end every position differs, so a length change becomes a
            // run to the longer end. For example, "abc" against "axcde" gives [1,2) and [3,5).
            return j >= before.size() || j >= after.size() || before[j] != after[j];
        };
        if (!differs(i)) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && differs(j))
            ++j;
        runs.emplace_back(i, j);
        i = j;
    }
    return runs;
}

::testing::AssertionResult onlyRoomsChanged(const QByteArray& before, const QByteArray& after,
                                            const std::vector<Room>& rooms)
{
    for (const auto& [begin, end] : changedRuns(before, after)) {
        for (qsizetype b = begin; b < end; ++b) {
            bool inside = false;
            for (const Room& r : rooms) {
                // Rooms are 1-based, hence pos - 1: a room {5, 2} covers 0-based bytes 4 and 5.
                // The failure message adds one back to match.
                if (b >= r.pos - 1 && b < r.pos - 1 + r.length) {
                    inside = true;
                    break;
                }
            }
            if (!inside)
                return ::testing::AssertionFailure()
                       << "byte at position " << (b + 1) << " changed outside the rooms";
        }
    }
    return ::testing::AssertionSuccess();
}

QString gbkAt(const QByteArray& bytes, qint64 pos, int room)
{
    // `pos` is 1-based, so the slice must lie wholly inside `bytes`.
    return Gbk::decode(QByteArrayView(bytes).sliced(pos - 1, room));
}

std::map<QString, QByteArray> treeState(const QString& root)
{
    std::map<QString, QByteArray> state;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The lock file is left out, so its presence never shows as a difference between two
        // snapshots.
        if (it.fileName() == QStringLiteral(".morrowleaf.lock"))
            continue;
        const QString key = QDir(root).relativeFilePath(path);
        struct stat st;
        // lstat looks at the entry itself, so a link is recorded by its target and never followed.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            state[key] = "<gone>";
        else if (S_ISLNK(st.st_mode))
            state[key] = "-> " + QFile::encodeName(QFile::symLinkTarget(path));
        else if (S_ISDIR(st.st_mode))
            state[key] = "<dir>";
        else if (S_ISFIFO(st.st_mode))
            state[key] = "<fifo>";
        else if (S_ISREG(st.st_mode))
            state[key] = readBytes(path);
        else
            state[key] = "<other>";
    }
    return state;
}
