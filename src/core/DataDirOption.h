#pragma once

#include <QString>
#include <QStringList>

// The data directory option both programs take: "--data-dir DIR" or
// "--data-dir=DIR". An empty directory is refused, as a missing one is.
struct DataDirOption
{
    bool given = false; // the argument read is this option
    QString dir;
    QString error; // the option without its directory

    // Reads args[i]. When the directory is the next argument, `i` is left on
    // it, so the caller goes on after it.
    static DataDirOption read(const QStringList& args, qsizetype& i);

    // Why the directory in MORROWLEAF_DATA_DIR cannot be used as it is (its
    // bytes are not valid UTF-8, so the name would change on the way), or
    // nothing. Checked as the option's own value is.
    static QString environmentProblem();
};
