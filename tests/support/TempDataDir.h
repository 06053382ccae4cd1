#pragma once

#include "support/QtPrint.h"

#include <QString>
#include <QTemporaryDir>

// A fresh data directory per test: DataDir points at "<tmp>/MorrowleafData",
// which does not exist yet, so first-run paths are exercised. The shared
// variables are reset and the random source gets the real clock back. The
// user's configuration directory (where the program keeps its settings) is
// a fresh "<tmp>/config" for as long, never the real one.
class TempDataDir
{
public:
    TempDataDir();
    ~TempDataDir();

    const QString& path() const { return m_dataDir; }
    QString file(const QString& name) const;
    QString root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
    QString m_dataDir;
    QByteArray m_configHome; // XDG_CONFIG_HOME as it was
    bool m_hadConfigHome;
};
