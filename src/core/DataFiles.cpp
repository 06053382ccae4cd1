/*
 * Holds the fixed list of store file names and the staged postings name. missingIn() uses lstat,
 * so a link in a directory is itself found and never followed.
 */
#include "core/DataFiles.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace DataFiles {

const QStringList& names()
{
    static const QStringList all{
        QStringLiteral("SearchData.dat"), QStringLiteral("WebData.dat"), QStringLiteral("ArticleData.dat"),
        QStringLiteral("mailData.dat"),   QStringLiteral("BTData.dat"),  QStringLiteral("WzData.dat"),
        QStringLiteral("AidData.dat"),
    };
    return all;
}

QString stagedPostingsName()
{
    return QStringLiteral(".postlog-import");
}

QStringList missingIn(const QString& dir)
{
    QStringList missing;
    for (const QString& name : names()) {
        struct stat st;
        // A name counts as missing only on ENOENT; any other lstat failure, such as a refused
        // search, leaves it out of the list.
        if (::lstat(QFile::encodeName(QDir(dir).filePath(name)).constData(), &st) != 0 && errno == ENOENT)
            missing.append(name);
    }
    return missing;
}

} // namespace DataFiles
