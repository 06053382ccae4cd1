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
