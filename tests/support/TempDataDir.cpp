/*
 * Gives each test its own temporary root, with the data directory and XDG_CONFIG_HOME pointing
 * inside it. The destructor restores the environment variable and the random source's clock.
 */
#include "support/TempDataDir.h"

#include "core/RandomSource.h"
#include "core/SharedState.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TempDataDir::TempDataDir()
{
    EXPECT_TRUE(m_root.isValid());
    m_dataDir = m_root.filePath(QStringLiteral("MorrowleafData"));
    chooseDataDir(m_dataDir);
    RandomSource::instance().setClock(nullptr);
    // Whether the variable was set is kept apart from its value, so that teardown can unset it
    // instead of leaving it empty.
    m_hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_configHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("config"))));
}

TempDataDir::~TempDataDir()
{
    // A test may have made the directory read-only; give it back so that it can be removed.
    QFile::setPermissions(m_dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The clock is reset here too, so a clock a test installed never leaks into the next test.
    RandomSource::instance().setClock(nullptr);
    if (m_hadConfigHome)
        qputenv("XDG_CONFIG_HOME", m_configHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString TempDataDir::file(const QString& name) const
{
    return QDir(m_dataDir).filePath(name);
}
