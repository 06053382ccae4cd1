/*
 * Checks that the data directory and all store files exist before the shared lock is taken. It
 * then checks again under the lock, so a read-only command gets either a locked, complete
 * directory or a message naming what is missing.
 */
#include "cli/ReadableData.h"

#include "core/DataFiles.h"
#include "core/FileSafety.h"
#include "core/FileSetCommit.h"
#include "core/SharedState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace {

QString missingFiles(const QString& dir, const QStringList& missing)
{
    return QStringLiteral("数据目录 %1 中缺少 %2；请先运行 morrowleaf-cli init 创建缺少的文件"
                          "（已有的文件不会改动）")
        .arg(QDir::toNativeSeparators(dir), missing.join(QStringLiteral("、")));
}

} // namespace

QString openForReading(DataDirAccess& access)
{
    const QString dir = QFileInfo(DataDir).absoluteFilePath();
    struct stat st;
    // Only "no such entry" errors mean the directory is absent; any other stat failure is left to
    // dataDirProblem.
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return QStringLiteral(
                   "数据目录 %1 不存在；如果要从头开始，请先运行 morrowleaf-cli init 创建数据文件，"
                   "否则请检查 --data-dir 或 MORROWLEAF_DATA_DIR 给出的目录")
            .arg(QDir::toNativeSeparators(dir));
    if (const QString problem = dataDirProblem(dir); !problem.isEmpty())
        return problem;
    // Nothing, not even the lock file, is made in a directory that is not a
    // data directory, unless a stopped writer's journal is to be finished.
    if (const QStringList missing = DataFiles::missingIn(dir);
        !missing.isEmpty() && !FileSetCommit::hasJournal(dir))
        return missingFiles(dir, missing);
    if (const QString problem = access.forReading(); !problem.isEmpty())
        return problem;
    // Checked again under the lock, since the files may still be missing once a journal is
    // finished; the lock is then let go, because the caller gets a failure.
    if (const QStringList missing = DataFiles::missingIn(dir); !missing.isEmpty()) {
        access.release();
        return missingFiles(dir, missing);
    }
    return {};
}
