/*
 * Checks the order in which chooseDataDir picks DataDir. An explicit argument wins over the
 * MORROWLEAF_DATA_DIR variable, which wins over an absolute XDG_DATA_HOME. A relative
 * XDG_DATA_HOME is passed over for the home directory default.
 */
#include "core/SharedState.h"

#include "support/QtPrint.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Saves one environment variable on construction and on scope exit restores either its old value
// or its absence, so the test leaves the process environment as it found it.
struct EnvGuard
{
    explicit EnvGuard(const char* name)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {}
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(SharedState, DataDirPrecedence)
{
    EnvGuard env("MORROWLEAF_DATA_DIR");
    EnvGuard xdg("XDG_DATA_HOME");

    qunsetenv("MORROWLEAF_DATA_DIR");
    qputenv("XDG_DATA_HOME", "/srv/xdg");
    chooseDataDir();
    EXPECT_EQ(DataDir, QStringLiteral("/srv/xdg/MorrowleafData"));

    // Only an absolute XDG_DATA_HOME is used; with a relative one the result falls back to
    // ~/.local/share under the home directory.
    qputenv("XDG_DATA_HOME", "relative/ignored");
    chooseDataDir();
    EXPECT_EQ(DataDir, QDir::homePath() + QStringLiteral("/.local/share/MorrowleafData"));

    qputenv("MORROWLEAF_DATA_DIR", "/from/env");
    chooseDataDir();
    EXPECT_EQ(DataDir, QStringLiteral("/from/env"));

    chooseDataDir(QStringLiteral("/from/option"));
    EXPECT_EQ(DataDir, QStringLiteral("/from/option"));
}
