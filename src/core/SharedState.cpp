/*
 * DataDir is empty until chooseDataDir runs; code that reads it earlier sees an empty string.
 */
#include "core/SharedState.h"

#include <QDir>

QString DataDir;

QString defaultDataDir()
{
#ifdef Q_OS_WIN
    return QStringLiteral("d:\\MorrowleafData");
#else
    QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    // The XDG rules ignore a relative value.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/MorrowleafData"));
#endif
}

void chooseDataDir(const QString& dataDirOverride)
{
    if (!dataDirOverride.isEmpty()) {
        DataDir = dataDirOverride;
    } else {
        // An empty variable counts as unset; a non-empty one is taken as given, relative or not,
        // unlike XDG_DATA_HOME above.
        const QString fromEnv = QString::fromLocal8Bit(qgetenv("MORROWLEAF_DATA_DIR"));
        DataDir = fromEnv.isEmpty() ? defaultDataDir() : fromEnv;
    }
}
