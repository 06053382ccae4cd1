#pragma once

#include <QString>
#include <QStringList>

// Program-wide state, used on the user-interface thread only.

constexpr int TagCount = 100;

extern QString DataDir;      // every store file lives directly in it
extern int TagIndex;         // the current tag, 1 to 100
extern QStringList TagNames; // entries 1 to 100 (entry 0 unused): trimmed name slot of each tag
extern QString GenTitle;     // last generated title, may be empty
extern QString GenArticle;   // last generated article, may be empty

// Platform default data directory: "d:\MorrowleafData" on Windows,
// $XDG_DATA_HOME/MorrowleafData (default ~/.local/share/MorrowleafData) elsewhere.
QString defaultDataDir();

// Sets DataDir: the override when given (--data-dir), else MORROWLEAF_DATA_DIR
// when set, else the platform default. Resets the other shared variables.
void initSharedState(const QString& dataDirOverride = QString());
