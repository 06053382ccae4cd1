/*
 * Checks ParsedOptions::parse against tables of argument lists. In each row the loops compare the
 * options expected with their values, the positional words expected, or the exact problem text.
 * The first table fixes how values, switches, unknown options, the "--" marker and stray words are
 * read under each CliWords mode. The second table fixes where reading stops, as reported by end(),
 * when a command word or an option marked endsReading is met.
 */
#include "cli/ParsedOptions.h"

#include "CliArgs.h"
#include "support/QtPrint.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// --tag takes a value. --unique has its second field set, so it is a switch: the cases below treat
// it as an option that must carry no value and that stands alone.
const QList<CliOption> Known{{QStringLiteral("--tag")}, {QStringLiteral("--unique"), true}};

} // namespace

TEST(ParsedOptions, EveryArgumentIsReadOneWay)
{
    // One table row. words is the CliWords mode passed to parse. problem is the exact message
    // expected, where empty means success. values maps each option that must be present to its
    // value, and a switch maps to an empty string. words_ lists the positional words expected, and
    // why labels a failure.
    struct Case
    {
        QStringList args;
        CliWords words;
        QString problem;
        QMap<QString, QString> values;
        QStringList words_ = {};
        const char* why = "";
    };
    const Case cases[] = {
        {args({"--tag", "3"}), CliWords::None, {}, {{"--tag", "3"}}, {}, "value as the next argument"},
        {args({"--tag=3"}), CliWords::None, {}, {{"--tag", "3"}}, {}, "value after an equals sign"},
        {args({"--tag=a=b"}), CliWords::None, {}, {{"--tag", "a=b"}}, {}, "the first equals sign parts"},
        {args({"--tag="}),
         CliWords::None,
         {},
         {{"--tag", ""}},
         {},
         "an empty value is the command's to judge"},
        {args({"--tag", "--unique"}),
         CliWords::None,
         {},
         {{"--tag", "--unique"}},
         {},
         "the next argument is the value, whatever it is"},
        {args({"--tag", "1", "--tag", "2"}),
         CliWords::None,
         {},
         {{"--tag", "2"}},
         {},
         "the last value counts"},
        {args({"--unique", "--tag", "1"}),
         CliWords::None,
         {},
         {{"--unique", ""}, {"--tag", "1"}},
         {},
         "a switch stands alone"},
        {args({"--tag"}), CliWords::None, QStringLiteral("参数 --tag 缺少取值"), {}, {}, "missing value"},
        {args({"--unique=1"}),
         CliWords::None,
         QStringLiteral("参数 --unique 不带取值"),
         {},
         {},
         "a switch with a value"},
        {args({"--colour", "red"}),
         CliWords::None,
         QStringLiteral("未知参数 “--colour”"),
         {},
         {},
         "unknown option"},
        {args({"--colour=red"}),
         CliWords::None,
         QStringLiteral("未知参数 “--colour=red”"),
         {},
         {},
         "unknown option, quoted as given"},
        {args({"--tag", "1", "extra"}),
         CliWords::None,
         QStringLiteral("多余的参数 “extra”"),
         {},
         {},
         "a word where none is taken"},
        {args({"--", "--tag"}),
         CliWords::None,
         QStringLiteral("多余的参数 “--tag”"),
         {},
         {},
         "after --, an option is a word"},
        {args({"--tag", "1", "--"}), CliWords::None, {}, {{"--tag", "1"}}, {}, "-- with nothing after it"},
        {args({"a", "--tag", "1", "-x", "-"}),
         CliWords::Any,
         {},
         {{"--tag", "1"}},
         args({"a", "-x", "-"}),
         "words among the options; one dash makes no option"},
        {args({"--", "--tag", "--", "b"}),
         CliWords::Any,
         {},
         {},
         args({"--tag", "--", "b"}),
         "after --, everything is a word"},
        {args({"--tag", "1", "names", "--bogus"}),
         CliWords::Command,
         {},
         {{"--tag", "1"}},
         {},
         "a command ends the reading"},
        {args({"-x", "names"}),
         CliWords::Command,
         QStringLiteral("未知参数 “-x”"),
         {},
         {},
         "before a command, a dash starts an option"},
    };
    for (const Case& c : cases) {
        // Reading always starts at index 0 with the same two known options.
        const ParsedOptions parsed = ParsedOptions::parse(c.args, 0, Known, c.words);
        EXPECT_EQ(parsed.problem(), c.problem) << c.why;
        // When a problem is expected, the values and words are not compared at all.
        if (!c.problem.isEmpty())
            continue;
        for (auto it = c.values.begin(); it != c.values.end(); ++it) {
            EXPECT_TRUE(parsed.has(it.key())) << c.why;
            EXPECT_EQ(parsed.value(it.key()), it.value()) << c.why;
        }
        // Checks the other direction too: an option absent from values must not be reported, so no
        // case can pass by reading an extra option.
        for (const CliOption& option : Known)
            EXPECT_EQ(parsed.has(option.name), c.values.contains(option.name)) << c.why;
        EXPECT_EQ(parsed.words(), c.words_) << c.why;
    }
}

TEST(ParsedOptions, ReadingStopsAtTheCommandOrAnOptionThatActsAtOnce)
{
    // --help has the alias -h and endsReading set, so meeting either spelling stops the reading
    // just as a command word does.
    const QList<CliOption> global{
        {QStringLiteral("--data-dir")},
        {.name = QStringLiteral("--help"),
         .isSwitch = true,
         .alias = QStringLiteral("-h"),
         .endsReading = true},
    };
    const struct
    {
        QStringList args;
        // end is the index in args where reading stopped: at the command word, just past an
        // endsReading option, or args.size() when every argument was read.
        qsizetype end;
        bool help;
    } cases[] = {
        {args({"--data-dir", "d", "names", "--x"}), 2, false},
        {args({"--data-dir=d", "--", "names"}), 2, false},
        {args({"-h", "--bogus"}), 1, true},
        {args({"--data-dir", "d", "--help", "names"}), 3, true},
        {args({"--data-dir", "d"}), 2, false},
    };
    // Worked cases: in "--data-dir d names --x" the command sits at index 2, so end is 2 and "--x"
    // is never judged. With "--data-dir=d -- names" the "--" at index 1 is consumed and end is 2.
    // "-h --bogus" stops at 1 without flagging --bogus.
    for (const auto& c : cases) {
        const ParsedOptions parsed = ParsedOptions::parse(c.args, 0, global, CliWords::Command);
        // The joined arguments label each failure, since the rows carry no description of their
        // own.
        const std::string where = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(parsed.problem().isEmpty()) << where;
        EXPECT_EQ(parsed.end(), c.end) << where;
        EXPECT_EQ(parsed.has(QStringLiteral("--help")), c.help) << where;
    }
}
