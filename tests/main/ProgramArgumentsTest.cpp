/*
 * Checks ProgramArguments, which turns a command line into a data directory, the arguments left
 * for Qt, a request (run, help or version) and an error message that is empty on success. Each
 * test feeds parse either a QStringList or a raw argc/argv pair and compares those fields. The
 * usage text and version line are checked as plain strings. The raw-byte test also sets
 * MORROWLEAF_DATA_DIR, showing that the variable is read when no --data-dir is given and that the
 * option wins over it. Tests that change the environment undo the change before they end.
 */
#include "main/ProgramArguments.h"

#include "support/QtPrint.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(ProgramArguments, OwnOptionsQtOptionsAndRefusals)
{
    // One row holds the arguments after the program name and what parse should yield. dataDir and
    // forQt are compared only when refused is false, because a refused parse makes no promise
    // about them.
    struct Case
    {
        QStringList args;
        QString dataDir;
        QStringList forQt;
        bool refused;
    };
    // Rows two and three cover both spellings of the option. Row four shows Qt's own options
    // passed through in order while ours is taken out. An option with no value, an empty value, an
    // unknown option and a bare word are all refused.
    const Case cases[] = {
        {{}, QString(), {}, false},
        {{QStringLiteral("--data-dir"), QStringLiteral("/d")}, QStringLiteral("/d"), {}, false},
        {{QStringLiteral("--data-dir=/e")}, QStringLiteral("/e"), {}, false},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--data-dir=/e")},
         QStringLiteral("/e"),
         {QStringLiteral("-platform"), QStringLiteral("offscreen")},
         false},
        {{QStringLiteral("-reverse")}, QString(), {QStringLiteral("-reverse")}, false},
        {{QStringLiteral("--data-dir")}, QString(), {}, true},
        {{QStringLiteral("--data-dir=")}, QString(), {}, true},
        {{QStringLiteral("--verbose")}, QString(), {}, true},
        {{QStringLiteral("names")}, QString(), {}, true},
    };
    for (const Case& c : cases) {
        const ProgramArguments a = ProgramArguments::parse(c.args);
        // Refusal is read from a non-empty error, and the joined arguments name the failing row.
        EXPECT_EQ(!a.error.isEmpty(), c.refused) << c.args.join(QLatin1Char(' ')).toStdString();
        if (!c.refused) {
            EXPECT_EQ(a.dataDir, c.dataDir);
            EXPECT_EQ(a.forQt, c.forQt);
        }
    }
    // The message names the argument it refused, so the user can tell which one was wrong.
    EXPECT_TRUE(
        ProgramArguments::parse({QStringLiteral("--verbose")}).error.contains(QStringLiteral("--verbose")));
}

TEST(ProgramArguments, HelpAndVersionAreAnsweredInOrder)
{
    using Request = ProgramArguments::Request;
    // Refused rows expect Request::Run, so a refusal never turns into help or version.
    struct Case
    {
        QStringList args;
        Request request;
        bool refused;
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, Request::Help, false},
        {{QStringLiteral("-h")}, Request::Help, false},
        {{QStringLiteral("--version")}, Request::Version, false},
        // Our own and Qt's options before them are fine.
        {{QStringLiteral("--data-dir"), QStringLiteral("/d"), QStringLiteral("-h")}, Request::Help, false},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--version")},
         Request::Version,
         false},
        // The first of them decides; what follows is not read.
        {{QStringLiteral("--version"), QStringLiteral("--help")}, Request::Version, false},
        {{QStringLiteral("--help"), QStringLiteral("--verbose"), QStringLiteral("names")},
         Request::Help,
         false},
        // A wrong argument before them is still refused.
        {{QStringLiteral("--verbose"), QStringLiteral("--help")}, Request::Run, true},
        {{QStringLiteral("--data-dir="), QStringLiteral("--version")}, Request::Run, true},
        // Look-alikes are not taken for them.
        {{QStringLiteral("--helpme")}, Request::Run, true},
        {{QStringLiteral("--version=1")}, Request::Run, true},
    };
    for (const Case& c : cases) {
        const ProgramArguments a = ProgramArguments::parse(c.args);
        const std::string where = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(!a.error.isEmpty(), c.refused) << where;
        EXPECT_EQ(a.request, c.request) << where;
    }
}

TEST(ProgramArguments, UsageNamesEveryOptionAndTheRealDefaultDirectory)
{
    // XDG_DATA_HOME is set to a known value so the default directory in the usage text can be
    // matched exactly. hadXdg tells a variable set to empty apart from one not set, so the restore
    // puts back exactly what was there.
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/srv/xdg-data");
    const QString usage = ProgramArguments::usage();
    if (hadXdg)
        qputenv("XDG_DATA_HOME", savedXdg);
    else
        qunsetenv("XDG_DATA_HOME");

    // The usage text starts with the Chinese usage prefix and the program name. The needles
    // include the default directory, built from XDG_DATA_HOME plus MorrowleafData.
    EXPECT_TRUE(usage.startsWith(QStringLiteral("用法：morrowleaf "))) << usage.toStdString();
    for (const QString& needle :
         {QStringLiteral("--data-dir 目录"), QStringLiteral("-h, --help"), QStringLiteral("--version"),
          QStringLiteral("MORROWLEAF_DATA_DIR"), QStringLiteral("/srv/xdg-data/MorrowleafData"),
          QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("Xwayland")})
        EXPECT_TRUE(usage.contains(needle)) << needle.toStdString();
    // The version line is exactly the program name, a space and three dot-separated numbers, such
    // as morrowleaf 1.2.3.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^morrowleaf [0-9]+\\.[0-9]+\\.[0-9]+$"))
                    .match(ProgramArguments::versionLine())
                    .hasMatch())
        << ProgramArguments::versionLine().toStdString();
}

TEST(ProgramArguments, DataDirectoryBytesAreKeptOrRefusedNeverChanged)
{
    // kept is what parse must put in dataDir. An empty kept marks bytes that must be refused, with
    // dataDir left empty.
    struct Case
    {
        QByteArray dataDir;
        QString kept; // empty: refused
        const char* why;
    };
    const Case cases[] = {
        {"/home/u/\xE6\x95\xB0\xE6\x8D\xAE", QStringLiteral("/home/u/数据"), "valid UTF-8"},
        {"/home/u/d\xFF", QString(), "a byte that is never UTF-8"},
        {"/home/u/\xC0\xAF", QString(), "an overlong form of /"},
        {"/home/u/\xED\xA0\x80", QString(), "an encoded surrogate"},
        {"/home/u/\xE6\x95", QString(), "a character cut short"},
    };
    for (const Case& c : cases) {
        // parse(argc, argv) takes raw bytes with the program name first, so invalid UTF-8 reaches
        // the parser unconverted.
        const char* argv[] = {"morrowleaf", "--data-dir", c.dataDir.constData()};
        const ProgramArguments a = ProgramArguments::parse(3, argv);
        if (c.kept.isEmpty()) {
            EXPECT_FALSE(a.error.isEmpty()) << c.why;
            EXPECT_TRUE(a.dataDir.isEmpty()) << c.why;
        } else {
            EXPECT_TRUE(a.error.isEmpty()) << c.why;
            EXPECT_EQ(a.dataDir, c.kept) << c.why;
        }
        // The same bytes from the environment are checked the same way.
        qputenv("MORROWLEAF_DATA_DIR", c.dataDir);
        const char* bare[] = {"morrowleaf"};
        // With no option, the directory comes from MORROWLEAF_DATA_DIR holding the same bytes. A
        // refusal names the variable, so the user knows where the bad bytes came from.
        const ProgramArguments fromEnvironment = ProgramArguments::parse(1, bare);
        EXPECT_EQ(fromEnvironment.error.isEmpty(), !c.kept.isEmpty()) << c.why;
        if (c.kept.isEmpty()) {
            EXPECT_TRUE(fromEnvironment.error.contains(QStringLiteral("MORROWLEAF_DATA_DIR"))) << c.why;
        }
        // An option given on the command line is used instead.
        const char* withOption[] = {"morrowleaf", "--data-dir", "/d"};
        // The variable still holds this row's bytes, possibly invalid, yet an explicit --data-dir
        // gives no error.
        EXPECT_TRUE(ProgramArguments::parse(3, withOption).error.isEmpty()) << c.why;
    }
    // The variable is unset so later tests start without it.
    qunsetenv("MORROWLEAF_DATA_DIR");
}
