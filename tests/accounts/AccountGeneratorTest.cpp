/*
 * Checks the random account texts. Each letter or digit must come from its table at the position
 * RandInt gives, and user names and passwords must have their forms, with both lengths about
 * equally often. generate must draw a user, a password and a second user name as the mailbox local
 * part under the chosen domain. FrozenClock pins RandomSource's clock so that a set state gives
 * repeatable draws, and gives the real clock back when the test ends.
 */
#include "accounts/AccountGenerator.h"

#include "core/RandomSource.h"
#include "core/Settings.h"
#include "support/QtPrint.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The letter tables in the generator's order, upper-case without A and lower-case without m,
// written as regex character classes.
const QString Upper = QStringLiteral("[QWERTYUIOPSDFGHJKLZXCVBNM]");
const QString Lower = QStringLiteral("[qwrtyueiopasdfghjklzxcvbn]");

QRegularExpression whole(const QString& pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

std::int64_t frozenClock()
{
    // A fixed time; the value only has to stay the same between calls.
    return 1234567890;
}

// Freezes the clock for one test and gives the real one back afterwards.
class FrozenClock
{
public:
    FrozenClock() { RandomSource::instance().setClock(&frozenClock); }
    // Passing nullptr gives RandomSource its real clock back, also when a failed assertion ends
    // the test early.
    ~FrozenClock() { RandomSource::instance().setClock(nullptr); }
};

} // namespace

TEST(AccountGenerator, TextsHaveTheirForms)
{
    struct Case
    {
        const char* name;
        std::function<QString()> draw;
        QString pattern;
    };
    const Case cases[] = {
        {"upperLetter: one upper-case letter", &AccountGenerator::upperLetter, Upper},
        {"lowerLetter: one lower-case letter", &AccountGenerator::lowerLetter, Lower},
        {"digit: one digit", &AccountGenerator::digit, QStringLiteral("[0-9]")},
        {"userName: upper, two lower, four or five digits", &AccountGenerator::userName,
         Upper + Lower + QStringLiteral("{2}[0-9]{4,5}")},
        {"password: letter-digit four times, maybe one more letter", &AccountGenerator::password,
         QStringLiteral("(%1[0-9]){4}%1?").arg(Lower)},
    };
    for (const Case& c : cases) {
        // whole anchors the pattern, so each draw must match it from first to last character.
        const QRegularExpression form = whole(c.pattern);
        for (int i = 0; i < 500; ++i) {
            const QString text = c.draw();
            ASSERT_TRUE(form.match(text).hasMatch()) << c.name << ": " << text.toStdString();
        }
    }
}

TEST(AccountGenerator, LettersComeFromTheirTablesInOrder)
{
    // Each pick is RandInt(n) of the table: with the same state and clock,
    // RandInt(n) tells which entry the pick must return.
    FrozenClock frozen;
    struct Table
    {
        const char* name;
        QString (*pick)();
        QString entries;
    };
    const Table tables[] = {
        {"upper-case", &AccountGenerator::upperLetter, QStringLiteral("QWERTYUIOPSDFGHJKLZXCVBNM")},
        {"lower-case", &AccountGenerator::lowerLetter, QStringLiteral("qwrtyueiopasdfghjklzxcvbn")},
        {"digits", &AccountGenerator::digit, QStringLiteral("0123456789")},
    };
    for (const Table& t : tables) {
        QSet<int> seen;
        // Resetting the state before both RandInt and the pick makes them see the same random
        // value. The pick must then return entry i-1 for RandInt's 1-based i, and over 2000 states
        // every entry must be reached.
        for (std::uint64_t state = 1; state <= 2000; ++state) {
            RandomSource::instance().setState(state);
            const int i = RandInt(static_cast<int>(t.entries.size()));
            RandomSource::instance().setState(state);
            ASSERT_EQ(t.pick(), t.entries.at(i - 1)) << t.name << " entry " << i;
            seen.insert(i);
        }
        EXPECT_EQ(seen.size(), t.entries.size()) << t.name << ": every entry reached";
    }
}

TEST(AccountGenerator, AAndLowerMNeverOccurWhileTheOtherCasesDo)
{
    QSet<QChar> seen;
    for (int i = 0; i < 2000; ++i) {
        const GeneratedAccount a = AccountGenerator::generate(MailService::Mail163);
        // Only the part of the mailbox before @ is taken, so the letters of the domain do not
        // count.
        for (const QString& text : {a.user, a.password, a.mailbox.section(QLatin1Char('@'), 0, 0)})
            for (QChar c : text)
                seen.insert(c);
    }
    EXPECT_FALSE(seen.contains(QLatin1Char('A')));
    EXPECT_FALSE(seen.contains(QLatin1Char('m')));
    EXPECT_TRUE(seen.contains(QLatin1Char('a')));
    EXPECT_TRUE(seen.contains(QLatin1Char('M')));
    // 25 upper-case letters, 25 lower-case letters and 10 digits make 60.
    EXPECT_EQ(seen.size(), 25 + 25 + 10); // every other letter and digit shows up
}

TEST(AccountGenerator, BothLengthsOccurAboutHalfTheTime)
{
    struct Case
    {
        const char* name;
        QString (*draw)();
        int shortLength;
    };
    const Case cases[] = {
        {"userName", &AccountGenerator::userName, 7},
        {"password", &AccountGenerator::password, 8},
    };
    constexpr int Runs = 4000;
    for (const Case& c : cases) {
        int shortOnes = 0;
        for (int i = 0; i < Runs; ++i) {
            const qsizetype length = c.draw().size();
            ASSERT_TRUE(length == c.shortLength || length == c.shortLength + 1) << c.name;
            if (length == c.shortLength)
                ++shortOnes;
        }
        // The short and long lengths are taken as equally likely. The expected count is then 2000
        // with a standard deviation of sqrt(4000 × ½ × ½) ≈ 31.6, so 200 is just over six of them.
        EXPECT_NEAR(shortOnes, Runs / 2, 200) << c.name; // about six standard deviations
    }
}

TEST(AccountGenerator, FrozenClockStillGivesDifferentAccounts)
{
    FrozenClock frozen;
    QSet<QString> accounts;
    for (int i = 0; i < 200; ++i) {
        const GeneratedAccount a = AccountGenerator::generate(MailService::Mail126);
        accounts.insert(a.user + QLatin1Char('|') + a.password + QLatin1Char('|') + a.mailbox);
    }
    // The state keeps moving while the clock stands still, so all 200 accounts must differ.
    EXPECT_EQ(accounts.size(), 200);
}

TEST(AccountGenerator, GenerateDrawsUserPasswordThenAFreshLocalPart)
{
    FrozenClock frozen;
    for (std::uint64_t state : {7ULL, 99ULL, 123456789ULL}) {
        RandomSource::instance().setState(state);
        const GeneratedAccount a = AccountGenerator::generate(MailService::Mail163);
        // With the same state and the frozen clock, the three separate draws reproduce generate's
        // result only if it calls userName, password and userName in that order.
        RandomSource::instance().setState(state);
        const QString user = AccountGenerator::userName();
        const QString password = AccountGenerator::password();
        const QString local = AccountGenerator::userName();
        EXPECT_EQ(a.user, user);
        EXPECT_EQ(a.password, password);
        EXPECT_EQ(a.mailbox, local + QStringLiteral("@") + Settings::mail163Domain());
    }

    // With the real clock the local part is never the user name over again.
    RandomSource::instance().setClock(nullptr);
    for (int i = 0; i < 200; ++i) {
        const GeneratedAccount a = AccountGenerator::generate(MailService::Mail126);
        ASSERT_NE(a.mailbox.section(QLatin1Char('@'), 0, 0), a.user);
    }
}

TEST(AccountGenerator, MailboxUsesTheChosenServicesDomain)
{
    struct Case
    {
        MailService service;
        QString domain;
    };
    const Case cases[] = {
        {MailService::Mail126, Settings::mail126Domain()},
        {MailService::Mail163, Settings::mail163Domain()},
    };
    // With equal domains, the check for each service below could pass for the wrong service.
    ASSERT_NE(Settings::mail126Domain(), Settings::mail163Domain());
    for (const Case& c : cases) {
        EXPECT_EQ(AccountGenerator::domain(c.service), c.domain);
        const QString mailbox = AccountGenerator::generate(c.service).mailbox;
        EXPECT_TRUE(
            whole(Upper + Lower + QStringLiteral("{2}[0-9]{4,5}@") + QRegularExpression::escape(c.domain))
                .match(mailbox)
                .hasMatch())
            << mailbox.toStdString();
    }
}
