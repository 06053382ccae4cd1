/*
 * Drives the command-line tool end to end through the fixture's run helper and checks its exit
 * code, its standard output lines and its standard error text. The contract tested is three exit
 * codes: 0 for success, 1 for data or file problems, and 2 for usage errors, which print exactly
 * one line to standard error. The tests cover argument parsing, init creating the seven store
 * files, read-only commands refusing to create anything, escaping of control characters, byte
 * encoding, account generation, help and version, and data directory checks from both the option
 * and the environment. One test writes names through TitleStore directly and then reads them back
 * through the tool.
 */
#include "cli/CliApp.h"
#include "cli/CliFixture.h"
#include "core/SharedState.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"
#include "title/TitleStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The seven files init must create in the data directory; the first tests check each of them
// exists after a plain init.
const char* const StoreFiles[] = {"SearchData.dat", "WebData.dat", "ArticleData.dat", "mailData.dat",
                                  "BTData.dat",     "WzData.dat",  "AidData.dat"};

} // namespace

TEST_F(CliTest, UsageErrorsExitTwoWithOneLine)
{
    // Tags outside 1..100 are refused (0 and 101), as are counts of zero or below, a missing or
    // empty option value, an unknown option or command, a wrong word count for encode, and a
    // service other than 126 or 163.
    const QStringList cases[] = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("--verbose"), QStringLiteral("names")},
        {QStringLiteral("names"), QStringLiteral("extra")},
        {QStringLiteral("title")},
        {QStringLiteral("title"), QStringLiteral("--tag"), QStringLiteral("0")},
        {QStringLiteral("title"), QStringLiteral("--tag"), QStringLiteral("101")},
        {QStringLiteral("article"), QStringLiteral("--tag"), QStringLiteral("-1")},
        {QStringLiteral("article"), QStringLiteral("--tag=")},
        {QStringLiteral("article"), QStringLiteral("--tag"), QStringLiteral("1"), QStringLiteral("--count"),
         QStringLiteral("0")},
        {QStringLiteral("title"), QStringLiteral("--tag")},
        {QStringLiteral("title"), QStringLiteral("--tag=5"), QStringLiteral("--colour"),
         QStringLiteral("red")},
        {QStringLiteral("encode")},
        {QStringLiteral("encode"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("account"), QStringLiteral("--service"), QStringLiteral("qq")},
        {QStringLiteral("account"), QStringLiteral("--count"), QStringLiteral("-3")},
    };
    for (const QStringList& args : cases) {
        const CliRun r = run(args);
        EXPECT_EQ(r.code, 2) << args.join(QLatin1Char(' ')).toStdString();
        // A usage error prints nothing to standard output.
        EXPECT_TRUE(r.lines.isEmpty());
        // Exactly one newline means the whole message fits on a single line.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        // The prefix ends in a full-width colon, so an ASCII colon would not match.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("morrowleaf-cli："))) << r.err.toStdString();
    }
    // No usage error touches the data directory.
    EXPECT_FALSE(QFileInfo::exists(dir.path()));
}

TEST_F(CliTest, InitCreatesEveryFileOnceAndKeepsExistingOnes)
{
    ASSERT_EQ(run({QStringLiteral("init")}).code, 0);
    for (const char* name : StoreFiles)
        EXPECT_TRUE(QFileInfo::exists(dir.file(QString::fromLatin1(name)))) << name;

    // A truncated file is used as it is and never rewritten.
    QByteArray bytes = readBytes(dir.file(QStringLiteral("BTData.dat")));
    // Cutting the file to 3000 bytes keeps tag 1's name but drops tag 2 and everything after it,
    // as the last check shows.
    bytes.truncate(3000);
    writeBytes(dir.file(QStringLiteral("BTData.dat")), bytes);
    // A second init on a damaged file must succeed and leave its bytes exactly as they were.
    ASSERT_EQ(run({QStringLiteral("init")}).code, 0);
    EXPECT_EQ(readBytes(dir.file(QStringLiteral("BTData.dat"))), bytes);
    const CliRun names = run({QStringLiteral("names")});
    ASSERT_EQ(names.code, 0);
    // names still prints all 100 tags; tags beyond the data print their number, a tab and an empty
    // name.
    ASSERT_EQ(names.lines.size(), 100);
    EXPECT_TRUE(names.lines[0].size() > 2);
    EXPECT_EQ(names.lines[1], QStringLiteral("2\t")); // tag 2 lies past the end now
}

TEST_F(CliTest, NamesAndGeneration)
{
    initData();
    const CliRun names = run({QStringLiteral("names")});
    ASSERT_EQ(names.code, 0) << names.err.toStdString();
    ASSERT_EQ(names.lines.size(), 100);
    // Each names line is "tag<TAB>name", and line i is tag i+1, so index 56 is tag 57.
    EXPECT_TRUE(names.lines[0].startsWith(QStringLiteral("1\t示列")));
    EXPECT_EQ(names.lines[56], QStringLiteral("57\t添加-57"));

    const CliRun titles = run({QStringLiteral("title"), QStringLiteral("--tag"), QStringLiteral("3"),
                               QStringLiteral("--count"), QStringLiteral("50")});
    ASSERT_EQ(titles.code, 0);
    ASSERT_EQ(titles.lines.size(), 50);
    // More than 10 distinct titles out of 50 shows the output varies rather than repeating one
    // phrase.
    EXPECT_GT(QSet<QString>(titles.lines.begin(), titles.lines.end()).size(), 10);
    for (const QString& t : titles.lines)
        EXPECT_FALSE(t.isEmpty());

    const CliRun articles =
        run({QStringLiteral("article"), QStringLiteral("--tag=1"), QStringLiteral("--count=3")});
    ASSERT_EQ(articles.code, 0);
    ASSERT_EQ(articles.lines.size(), 3);
    EXPECT_GT(articles.lines[0].size(), 100);

    // A blank tag has nothing to give: no lines, and a message naming it.
    const CliRun blank = run({QStringLiteral("article"), QStringLiteral("--tag"), QStringLiteral("4"),
                              QStringLiteral("--count"), QStringLiteral("2")});
    // Tag 4 is empty in the sample data, so article finds nothing and exits 1 rather than printing
    // empty lines.
    EXPECT_EQ(blank.code, 1);
    EXPECT_TRUE(blank.lines.isEmpty());
    EXPECT_TRUE(blank.err.contains(QStringLiteral("标签 4"))) << blank.err.toStdString();
}

TEST_F(CliTest, Encode)
{
    // Every byte is percent-escaped, ASCII included: "a b" gives %61, %20 and %62, and each
    // Chinese character gives two escaped bytes.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("化妆品"), QStringLiteral("%BB%AF%D7%B1%C6%B7")},
        {QStringLiteral("a b"), QStringLiteral("%61%20%62")},
        {QStringLiteral("-x"), QStringLiteral("%2D%78")},
    };
    for (const auto& [text, encoded] : cases) {
        // A single-dash word such as "-x" is taken as text, not as an option.
        const CliRun r = run({QStringLiteral("encode"), text}, false);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.lines, QStringList{encoded});
    }
    // "--" ends the options, so "--x" after it is encoded as text.
    EXPECT_EQ(run({QStringLiteral("encode"), QStringLiteral("--"), QStringLiteral("--x")}, false).lines,
              QStringList{QStringLiteral("%2D%2D%78")});
    // encode runs without touching the data directory.
    EXPECT_FALSE(QFileInfo::exists(dir.path()));
}

TEST_F(CliTest, Account)
{
    // A user name is an uppercase letter from B to Z, then two lowercase letters other than m,
    // then 4 or 5 digits.
    const QRegularExpression user(QStringLiteral("^[B-Z][a-ln-z]{2}[0-9]{4,5}$"));
    // A password is four letter-digit pairs with an optional trailing letter, and the letters
    // never include m.
    const QRegularExpression password(QStringLiteral("^([a-ln-z][0-9]){4}[a-ln-z]?$"));
    const struct
    {
        QStringList args;
        QString domain;
    } cases[] = {
        {{QStringLiteral("account"), QStringLiteral("--count"), QStringLiteral("20")},
         QStringLiteral("@163.com")},
        {{QStringLiteral("account"), QStringLiteral("--service"), QStringLiteral("126"),
          QStringLiteral("--count"), QStringLiteral("20")},
         QStringLiteral("@126.com")},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args, false);
        ASSERT_EQ(r.code, 0);
        ASSERT_EQ(r.lines.size(), 20);
        for (const QString& line : r.lines) {
            const QStringList f = line.split(QLatin1Char('\t'));
            ASSERT_EQ(f.size(), 3) << line.toStdString();
            EXPECT_TRUE(user.match(f[0]).hasMatch()) << f[0].toStdString();
            EXPECT_TRUE(password.match(f[1]).hasMatch()) << f[1].toStdString();
            EXPECT_TRUE(f[2].endsWith(c.domain));
            // The mail address's local part follows the same pattern as the user name.
            EXPECT_TRUE(user.match(f[2].section(QLatin1Char('@'), 0, 0)).hasMatch());
        }
    }
}

TEST_F(CliTest, DataErrorsExitOneNamingTheFile)
{
    // A directory where the title store's file should be.
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("BTData.dat"))));
    const CliRun init = run({QStringLiteral("init")});
    // init reports the file it could not create and exits 1, yet it still goes on to create the
    // remaining files.
    EXPECT_EQ(init.code, 1);
    EXPECT_TRUE(init.err.contains(QStringLiteral("BTData.dat")));
    // The other six files were still created.
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("AidData.dat"))));

    // A reading command fails on the same blocked file and names it.
    const CliRun r = run({QStringLiteral("title"), QStringLiteral("--tag"), QStringLiteral("1")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.lines.isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("BTData.dat"))) << r.err.toStdString();

    // A data directory that cannot be created.
    const CliRun blocked =
        run({QStringLiteral("--data-dir"), dir.file(QStringLiteral("AidData.dat")) + QStringLiteral("/sub"),
             QStringLiteral("names")},
            false);
    EXPECT_EQ(blocked.code, 1);
    EXPECT_TRUE(blocked.err.contains(QStringLiteral("sub")));
}

TEST_F(CliTest, HelpAndVersionPrintToStandardOutputAndExitZero)
{
    const struct
    {
        QStringList args;
        bool wantsHelp;
    } cases[] = {
        {{QStringLiteral("--help")}, true},
        {{QStringLiteral("-h")}, true},
        {{QStringLiteral("--version")}, false},
        // After the data directory, and before anything they would make wrong.
        {{QStringLiteral("--data-dir"), QStringLiteral("/nowhere"), QStringLiteral("-h")}, true},
        {{QStringLiteral("--help"), QStringLiteral("frobnicate")}, true},
        {{QStringLiteral("--version"), QStringLiteral("--verbose")}, false},
    };
    // The version line is the program name followed by a three-part number.
    const QRegularExpression version(QStringLiteral("^morrowleaf-cli [0-9]+\\.[0-9]+\\.[0-9]+$"));
    for (const auto& c : cases) {
        const CliRun r = run(c.args, false);
        const std::string where = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.code, 0) << where;
        EXPECT_TRUE(r.err.isEmpty()) << where << r.err.toStdString();
        ASSERT_FALSE(r.lines.isEmpty()) << where;
        if (c.wantsHelp) {
            EXPECT_TRUE(r.lines.first().startsWith(QStringLiteral("用法：morrowleaf-cli "))) << where;
        } else {
            EXPECT_EQ(r.lines.size(), 1) << where;
            EXPECT_TRUE(version.match(r.lines.first()).hasMatch()) << r.lines.first().toStdString();
        }
    }
    // Neither help nor version creates the data directory.
    EXPECT_FALSE(QFileInfo::exists(dir.path()));
}

TEST_F(CliTest, HelpListsTheRealCommandsAndOptions)
{
    const CliRun r = run({QStringLiteral("--help")}, false);
    ASSERT_EQ(r.code, 0);
    const QString text = r.lines.join(QLatin1Char('\n'));
    for (const QString& needle :
         {QStringLiteral("--data-dir 目录"), QStringLiteral("-h, --help"), QStringLiteral("--version"),
          QStringLiteral("init"), QStringLiteral("names"), QStringLiteral("title --tag N [--count K]"),
          QStringLiteral("article --tag N [--count K]"), QStringLiteral("encode 文本"),
          QStringLiteral("account [--service 126|163] [--count K]")})
        EXPECT_TRUE(text.contains(needle)) << needle.toStdString();

    // Every command the help lists is one the tool knows: a wrong option
    // after it is refused as an option, never as an unknown command.
    const QRegularExpression commandLine(QStringLiteral("^  ([a-z]+)\\b"));
    QStringList listed;
    for (const QString& line : r.lines)
        if (const auto m = commandLine.match(line); m.hasMatch())
            listed.append(m.captured(1));
    ASSERT_FALSE(listed.isEmpty());
    for (const QString& command : listed) {
        // An unknown option after each listed command must be refused as an option, which shows
        // the parser knows that command.
        const CliRun bad = run({command, QStringLiteral("--no-such-option")});
        EXPECT_EQ(bad.code, 2) << command.toStdString();
        EXPECT_TRUE(bad.err.contains(QStringLiteral("未知参数 “--no-such-option”"))) << bad.err.toStdString();
    }
}

TEST_F(CliTest, ControlCharactersInSlotsArePrintedEscapedOneItemPerLine)
{
    initData();
    struct Case
    {
        int tag;
        QString name;
        QString printed;
    };
    const Case cases[] = {
        {1, QStringLiteral("两\n行"), QStringLiteral("两\\n行")},
        {2, QStringLiteral("\x1b[2J清屏"), QStringLiteral("\\e[2J清屏")},
        {3, QStringLiteral("制表\t符"), QStringLiteral("制表\\t符")},
        {4, QStringLiteral("\x7f\x01\r"), QStringLiteral("\\x7f\\x01\\r")},
        {5, QStringLiteral("反\\斜杠"), QStringLiteral("反\\\\斜杠")},
    };
    {
        // The store lives only inside this block, so its lifetime ends before the tool reads the
        // file.
        TitleStore store;
        ASSERT_TRUE(store.ensureAndLoad().ok());
        for (const Case& c : cases) {
            // A list of 61 empty strings: index 0 holds the tag's name and index 1 its only title
            // phrase.
            QStringList texts(61);
            texts[0] = c.name;
            texts[1] = c.name; // the tag's only title phrase
            // Each case saves into its own tag, 1 to 5, so the cases do not overwrite each other.
            ASSERT_TRUE(store.save(c.tag, texts).ok());
        }
    }
    const CliRun names = run({QStringLiteral("names")});
    ASSERT_EQ(names.code, 0);
    ASSERT_EQ(names.lines.size(), 100);
    for (const Case& c : cases) {
        // Newline, tab and carriage return print as \n, \t and \r, ESC as \e, other control bytes
        // as \xHH, and a backslash is doubled so that escapes cannot be confused with text.
        EXPECT_EQ(names.lines[c.tag - 1], QString::number(c.tag) + QLatin1Char('\t') + c.printed);
        const CliRun title = run({QStringLiteral("title"), QStringLiteral("--tag"), QString::number(c.tag),
                                  QStringLiteral("--count"), QStringLiteral("2")});
        // With a single phrase, a count of 2 prints that phrase twice, escaped both times.
        EXPECT_EQ(title.lines, QStringList({c.printed, c.printed}));
    }
}

TEST_F(CliTest, DataDirectoryBytesAreKeptOrRefusedNeverChanged)
{
    // The temporary root is encoded to local bytes so byte strings can be appended to it.
    const QByteArray root = QFile::encodeName(dir.root());
    const QByteArray chinese = root + "/数据";
    // 0xff and 0xfe can never appear in UTF-8, so this path is not valid UTF-8.
    const QByteArray invalid = root + "/d\xff\xfe";
    const struct
    {
        QByteArray dataDir;
        int code;
        const char* why;
    } cases[] = {
        {chinese, 0, "valid UTF-8 is used as given"},
        {invalid, 2, "bytes that are not UTF-8 are refused"},
    };
    for (const auto& c : cases) {
        // runCli is called with raw argv, so the path bytes reach the parser unchanged, which a
        // QString argument could not do for invalid UTF-8.
        const char* argv[] = {"morrowleaf-cli", "--data-dir", c.dataDir.constData(), "init"};
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QString err;
        QTextStream e(&err);
        EXPECT_EQ(runCli(4, argv, out, e), c.code) << c.why;
        // The stream is flushed so that err holds everything written before it is inspected.
        e.flush();
        if (c.code == 0) {
            EXPECT_TRUE(QFileInfo(QFile::decodeName(c.dataDir) + QStringLiteral("/BTData.dat")).exists())
                << c.why;
        } else {
            EXPECT_TRUE(err.contains(QStringLiteral("UTF-8"))) << err.toStdString();
        }
    }
    // Nothing but the valid directory was made: no look-alike with U+FFFD.
    EXPECT_EQ(QDir(dir.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("数据")});
}

TEST_F(CliTest, CommandsThatOnlyReadCreateNothingAndNameWhatIsMissing)
{
    const QStringList commands[] = {
        {QStringLiteral("names")},
        {QStringLiteral("title"), QStringLiteral("--tag"), QStringLiteral("1")},
        {QStringLiteral("article"), QStringLiteral("--tag"), QStringLiteral("1")},
        {QStringLiteral("pairs"), QStringLiteral("--tag"), QStringLiteral("1")},
        {QStringLiteral("stats"), QStringLiteral("--tag"), QStringLiteral("1")},
        {QStringLiteral("export")},
        {QStringLiteral("export"), QStringLiteral("--output"), dir.root() + QStringLiteral("/out.json")},
    };
    // A directory whose parents do not exist either, used to show that read-only commands create
    // nothing.
    const QString typo = dir.root() + QStringLiteral("/typo/MorowleafData");
    for (const QStringList& command : commands) {
        const std::string what = command.join(QLatin1Char(' ')).toStdString();
        // A mistyped directory is not made, nor its parents.
        const CliRun r = run(QStringList{QStringLiteral("--data-dir"), typo} + command, false);
        EXPECT_EQ(r.code, 1) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        // The error names the missing directory and points the user to init.
        EXPECT_TRUE(r.err.contains(typo + QStringLiteral(" 不存在"))) << what << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("morrowleaf-cli init"))) << what;
        // The root stays empty, so neither the directory nor any of its parents was created.
        EXPECT_TRUE(QDir(dir.root()).isEmpty()) << what;
    }
    // A directory that lacks some of the seven files: none of them is made,
    // the user's other files are not read as if the sample texts were theirs.
    initData();
    ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("WzData.dat"))));
    ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("mailData.dat"))));
    // Snapshot of the whole tree, so that a failing command can be checked to have changed
    // nothing.
    const auto before = treeState(dir.root());
    for (const QStringList& command : commands) {
        const std::string what = command.join(QLatin1Char(' ')).toStdString();
        const CliRun r = run(command);
        EXPECT_EQ(r.code, 1) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        // Both missing files are named in one message, separated by 、, followed by the hint to run
        // init.
        EXPECT_TRUE(
            r.err.contains(QStringLiteral("中缺少 mailData.dat、WzData.dat；请先运行 morrowleaf-cli init")))
            << what << r.err.toStdString();
        EXPECT_EQ(treeState(dir.root()), before) << what;
    }
    // init makes the missing ones and keeps the others.
    ASSERT_EQ(run({QStringLiteral("init")}).code, 0);
    EXPECT_EQ(run({QStringLiteral("names")}).code, 0);
}

TEST_F(CliTest, TheDataDirectoryFromTheEnvironmentIsCheckedLikeTheOption)
{
    const QByteArray root = QFile::encodeName(dir.root());
    const struct
    {
        QByteArray dataDir;
        int code;
        const char* why;
    } cases[] = {
        {root + "/数据", 0, "valid UTF-8 is used as given"},
        {root + "/d\xff\xfe", 2, "bytes that are not UTF-8 are refused"},
    };
    for (const auto& c : cases) {
        // qputenv takes raw bytes, so the invalid path reaches the tool just as it would through
        // argv.
        qputenv("MORROWLEAF_DATA_DIR", c.dataDir);
        const CliRun r = run({QStringLiteral("init")}, false);
        EXPECT_EQ(r.code, c.code) << c.why << r.err.toStdString();
        if (c.code != 0) {
            // A refused path from the environment names the variable, so the user knows where the
            // value came from.
            EXPECT_TRUE(r.err.contains(QStringLiteral("MORROWLEAF_DATA_DIR"))) << r.err.toStdString();
        }
    }
    // Unset so that later tests do not pick up the last path tried.
    qunsetenv("MORROWLEAF_DATA_DIR");
    // Nothing but the valid directory was made: no look-alike with U+FFFD.
    EXPECT_EQ(QDir(dir.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("数据")});
}

TEST_F(CliTest, EveryCommandReadsItsOptionsTheSameWay)
{
    initData();
    const QString document = dir.root() + QStringLiteral("/document.json");
    // The exported document is used later by the import case.
    ASSERT_EQ(run({QStringLiteral("export"), QStringLiteral("--output"), document}).code, 0);
    const struct
    {
        QStringList command; // the command with what it needs besides the option
        QString option;      // an option of it that takes a value, if any
        QString value;
        // Lines expected on standard output with the option given, or without options when there
        // is none.
        qsizetype lines; // printed with that option
    } cases[] = {
        {{QStringLiteral("init")}, {}, {}, 0},
        {{QStringLiteral("names")}, {}, {}, 100},
        {{QStringLiteral("title"), QStringLiteral("--tag"), QStringLiteral("1")},
         QStringLiteral("--count"),
         QStringLiteral("3"),
         3},
        {{QStringLiteral("article"), QStringLiteral("--tag"), QStringLiteral("1")},
         QStringLiteral("--count"),
         QStringLiteral("2"),
         2},
        {{QStringLiteral("pairs"), QStringLiteral("--tag"), QStringLiteral("1")},
         QStringLiteral("--format"),
         QStringLiteral("json"),
         1},
        {{QStringLiteral("stats")}, QStringLiteral("--tag"), QStringLiteral("2"), 6},
        {{QStringLiteral("encode"), QStringLiteral("a")}, {}, {}, 1},
        {{QStringLiteral("account")}, QStringLiteral("--service"), QStringLiteral("126"), 1},
        {{QStringLiteral("export")},
         QStringLiteral("--output"),
         dir.root() + QStringLiteral("/again.json"),
         0},
        {{QStringLiteral("import"), document}, {}, {}, 1}, // its summary
    };
    // A usage error must leave standard output empty and print exactly the prefixed message plus
    // one newline on standard error.
    const auto expectUsageError = [&](const QStringList& args, const QString& message) {
        const CliRun r = run(args);
        const std::string where = args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.code, 2) << where;
        EXPECT_TRUE(r.out.isEmpty()) << where;
        EXPECT_EQ(r.err, QStringLiteral("morrowleaf-cli：%1\n").arg(message)) << where;
    };
    for (const auto& c : cases) {
        const std::string where = c.command.join(QLatin1Char(' ')).toStdString();
        // An unknown option, quoted as given.
        expectUsageError(c.command + QStringList{QStringLiteral("--no-such=1")},
                         QStringLiteral("未知参数 “--no-such=1”"));
        // "--" ends the options, also when nothing follows it.
        const QStringList given = c.option.isEmpty() ? QStringList() : QStringList{c.option, c.value};
        // A trailing "--" with nothing after it is accepted and leaves the output unchanged.
        const CliRun ended = run(c.command + given + QStringList{QStringLiteral("--")});
        EXPECT_EQ(ended.code, 0) << where << ended.err.toStdString();
        EXPECT_EQ(ended.lines.size(), c.lines) << where;
        if (c.option.isEmpty())
            continue;
        // --opt=v and --opt v are the same.
        const CliRun joined = run(c.command + QStringList{c.option + QLatin1Char('=') + c.value});
        // The same option given as "--opt=v" and as "--opt v" must print the same number of lines.
        const CliRun apart = run(c.command + QStringList{c.option, c.value});
        for (const CliRun& r : {joined, apart}) {
            EXPECT_EQ(r.code, 0) << where << r.err.toStdString();
            EXPECT_EQ(r.lines.size(), c.lines) << where;
        }
        // Only stats has its whole output compared between the two forms.
        if (c.command.first() == QStringLiteral("stats")) {
            EXPECT_EQ(joined.out, apart.out);
        }
        // After "--" the option is a word, which the command does not take.
        expectUsageError(c.command + QStringList{QStringLiteral("--"), c.option, c.value},
                         QStringLiteral("多余的参数 “%1”").arg(c.option));
        // The option as the last argument, without its value.
        expectUsageError(c.command + QStringList{c.option}, QStringLiteral("参数 %1 缺少取值").arg(c.option));
    }
    // Commands that take words take an option-like one after "--".
    EXPECT_EQ(run({QStringLiteral("encode"), QStringLiteral("--"), QStringLiteral("--dry-run")}).lines,
              QStringList{QStringLiteral("%2D%2D%64%72%79%2D%72%75%6E")});
    // After "--", import takes "--dry-run" as a file name, so the run fails as a data error (1)
    // rather than a usage error.
    const CliRun file = run({QStringLiteral("import"), QStringLiteral("--"), QStringLiteral("--dry-run")});
    EXPECT_EQ(file.code, 1);
    EXPECT_TRUE(file.err.contains(QStringLiteral("无法读取文件 --dry-run"))) << file.err.toStdString();
    // A switch takes no value.
    expectUsageError({QStringLiteral("import"), document, QStringLiteral("--dry-run=yes")},
                     QStringLiteral("参数 --dry-run 不带取值"));
}
