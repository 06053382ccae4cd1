/*
 * Decides whether the data directory and a store file in it may be used, returning user-facing
 * text on a problem and an empty string otherwise. dataDirProblem stats the directory and refuses
 * it when missing, not a directory, owned by another effective user, or writable by group or
 * others. ensureDataDir makes the directory with mode 0700 when needed and then applies the same
 * check. resolveStoreFile checks the directory, examines the file without following links, follows
 * a link only when its canonical target stays inside the directory, and refuses anything but a
 * regular file or a file that shares its inode with another store file.
 */
#include "core/FileSafety.h"

#include "core/DataFiles.h"
#include "core/SharedState.h"
#include "core/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Directories are tested first; any other non-regular kind falls to the generic message.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("这是一个目录，不是文件");
    if (S_ISFIFO(mode))
        return QStringLiteral("这不是普通文件，而是命名管道（FIFO），程序不会打开它");
    if (S_ISSOCK(mode))
        return QStringLiteral("这不是普通文件，而是套接字，程序不会打开它");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("这不是普通文件，而是设备文件，程序不会打开它");
    return QStringLiteral("这不是普通文件，程序不会打开它");
}

// realpath(3) of `path`, empty when it cannot be resolved (errno tells why).
QString canonical(const QString& path)
{
    // On failure errno is left as realpath set it, so the caller can still report it.
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), resolved))
        return {};
    return QFile::decodeName(resolved);
}

} // namespace

QString dataDirProblem(const QString& dir)
{
    struct stat st;
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0)
        return QStringLiteral("数据目录 %1 无法使用：%2").arg(native(dir), systemErrorText(errno));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("数据目录 %1 不是目录").arg(native(dir));
    if (st.st_uid != ::geteuid())
        return QStringLiteral("数据目录 %1 属于另一个用户（用户号 %2），为安全起见程序不使用它；"
                              "请改用自己的目录，或由该用户运行程序")
            .arg(native(dir))
            .arg(st.st_uid);
    // The mode is shown as four octal digits: st_mode 040775 masked with 07777 gives 0775, printed
    // "775" and padded to "0775".
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("数据目录 %1 允许其他用户写入（权限 %2），为安全起见程序不使用它；"
                              "请运行 chmod 700 %1 后再试")
            .arg(native(dir), QString::number(st.st_mode & 07777, 8).rightJustified(4, u'0'));
    return {};
}

StoreResult ensureDataDir()
{
    const QFileInfo info(DataDir);
    const QString absolute = info.absoluteFilePath();
    // When something other than a directory has this name, mkdir below fails with EEXIST and that
    // reason is reported.
    if (!info.isDir()) {
        const auto cannotCreate = [&absolute](const QString& reason) {
            return StoreResult::failure(
                QStringLiteral("无法创建数据目录 %1：%2").arg(native(absolute), reason));
        };
        const QString parent = info.absolutePath();
        if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
            return cannotCreate(QStringLiteral("无法创建上级目录 %1").arg(native(parent)));
        // Only the data directory itself is created owner-only; the umask can still narrow the
        // mode, and dataDirProblem then checks the result.
        if (::mkdir(QFile::encodeName(absolute).constData(), 0700) != 0)
            return cannotCreate(systemErrorText(errno));
    }
    // Runs for an existing directory as well as a freshly made one.
    if (const QString problem = dataDirProblem(absolute); !problem.isEmpty())
        return StoreResult::failure(problem);
    return {};
}

QString storePath(const QString& fileName)
{
    return QDir(DataDir).filePath(fileName);
}

StoreTarget resolveStoreFile(const QString& path)
{
    StoreTarget target{path, false, {}};
    const QString dir = QFileInfo(path).absolutePath();
    if (QString problem = dataDirProblem(dir); !problem.isEmpty()) {
        target.problem = problem;
        return target;
    }

    struct stat st;
    // lstat examines a link itself instead of following it; ENOENT leaves a missing file with
    // exists false and no problem.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno != ENOENT)
            target.problem = systemErrorText(errno);
        return target;
    }
    if (S_ISLNK(st.st_mode)) {
        const QString leadsTo = QFile::symLinkTarget(path);
        const QString resolved = canonical(path);
        if (resolved.isEmpty()) {
            target.problem =
                QStringLiteral("这是一个指向不存在的文件的符号链接（指向 %1），程序不会创建链接指向的文件")
                    .arg(native(leadsTo));
            return target;
        }
        const QString home = canonical(dir);
        // The trailing slash keeps a sibling such as /home/u/database/x from passing as inside
        // /home/u/data.
        if (home.isEmpty() || !resolved.startsWith(home + QLatin1Char('/'))) {
            target.problem =
                QStringLiteral("这是一个指向数据目录以外的符号链接（指向 %1），程序不会经由它读写")
                    .arg(native(resolved));
            return target;
        }
        // From here on reads and writes go to the link's target, so a save replaces that file and
        // leaves the link in place.
        target.path = resolved;
        // The canonical path holds no links, so this lstat sees the real file type.
        if (::lstat(QFile::encodeName(resolved).constData(), &st) != 0) {
            target.problem = systemErrorText(errno);
            return target;
        }
    }
    if (!S_ISREG(st.st_mode)) {
        target.problem = kindOf(st.st_mode);
        return target;
    }
    // Two store files that are one file (a link to another store file, or a
    // hard link) would each write over the other's slots.
    const QString name = QFileInfo(path).fileName();
    for (const QString& other : DataFiles::names()) {
        if (other == name)
            continue;
        const QString otherPath = QDir(dir).filePath(other);
        struct stat o;
        // stat follows links, so a symbolic or hard link to another store file gives the same
        // device and inode.
        if (::stat(QFile::encodeName(otherPath).constData(), &o) == 0 && o.st_dev == st.st_dev &&
            o.st_ino == st.st_ino) {
            target.problem = QStringLiteral("它与 %1 是同一个文件（链接），两个数据文件不能共用一个文件；"
                                            "程序不会读写它，请把它们换成各自独立的文件")
                                 .arg(native(otherPath));
            return target;
        }
    }
    // exists is set only once every check has passed.
    target.exists = true;
    return target;
}
