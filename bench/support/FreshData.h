#pragma once

#include "core/SharedState.h"

#include <QTemporaryDir>

// Points the program at a fresh data directory, made once for the whole run;
// the first store or window that loads creates its files there, as at a first
// start.
inline void useFreshData()
{
    static QTemporaryDir dir;
    chooseDataDir(dir.filePath(QStringLiteral("MorrowleafData")));
}
