#pragma once

#include <QString>

// Program-wide state, used on the user-interface thread only.

constexpr int TagCount = 100;

extern QString DataDir; // every store file lives directly in it

// Platform default data directory: "d:\MorrowleafData" on Windows,
// $XDG_DATA_HOME/MorrowleafData (default ~/.local/share/MorrowleafData) elsewhere.
QString defaultDataDir();

// Sets DataDir: the override when given (--data-dir), else MORROWLEAF_DATA_DIR
// when set, else the platform default.
void chooseDataDir(const QString& dataDirOverride = QString());
