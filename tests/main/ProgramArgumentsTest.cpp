#include "main/ProgramArguments.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

TEST(ProgramArguments, OwnOptionsQtOptionsAndRefusals)
{
    struct Case
    {
        QStringList args;
        QString dataDir;
        QStringList forQt;
        bool refused;
    };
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
        EXPECT_EQ(!a.error.isEmpty(), c.refused) << c.args.join(QLatin1Char(' ')).toStdString();
        if (!c.refused) {
            EXPECT_EQ(a.dataDir, c.dataDir);
            EXPECT_EQ(a.forQt, c.forQt);
        }
    }
    EXPECT_TRUE(
        ProgramArguments::parse({QStringLiteral("--verbose")}).error.contains(QStringLiteral("--verbose")));
}

TEST(ProgramArguments, DataDirectoryBytesAreKeptOrRefusedNeverChanged)
{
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
        const char* argv[] = {"morrowleaf", "--data-dir", c.dataDir.constData()};
        const ProgramArguments a = ProgramArguments::parse(3, argv);
        if (c.kept.isEmpty()) {
            EXPECT_FALSE(a.error.isEmpty()) << c.why;
            EXPECT_TRUE(a.dataDir.isEmpty()) << c.why;
        } else {
            EXPECT_TRUE(a.error.isEmpty()) << c.why;
            EXPECT_EQ(a.dataDir, c.kept) << c.why;
        }
    }
}
