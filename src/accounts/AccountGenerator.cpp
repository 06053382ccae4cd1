/*
 * Builds throw-away account texts one character at a time from fixed tables. Each character comes
 * from its own RandInt draw. userName and password are built on the letter and digit pickers, and
 * generate calls them in a fixed order.
 */
#include "accounts/AccountGenerator.h"

#include "core/RandomSource.h"
#include "core/Settings.h"

#include <string_view>

namespace {

// Roughly in keyboard order; each letter table has 25 entries: A and m are left out.
constexpr std::u16string_view UpperLetters = u"QWERTYUIOPSDFGHJKLZXCVBNM";
constexpr std::u16string_view LowerLetters = u"qwrtyueiopasdfghjklzxcvbn";
constexpr std::u16string_view Digits = u"0123456789";

QString pick(std::u16string_view table)
{
    // The draw is shifted down by one to index the table. In the upper table, a draw of 1 gives
    // 'Q' and 25 gives 'M'.
    const int i = RandInt(static_cast<int>(table.size())); // 1 to n
    return QString(QChar(table[i - 1]));
}

} // namespace

QString AccountGenerator::upperLetter()
{
    return pick(UpperLetters);
}

QString AccountGenerator::lowerLetter()
{
    return pick(LowerLetters);
}

QString AccountGenerator::digit()
{
    return pick(Digits);
}

QString AccountGenerator::userName()
{
    // The length is drawn before any character, so names are 7 or 8 characters long, such as
    // Qwr0123.
    const int digits = RandInt(2) == 1 ? 4 : 5;
    // Picked left to right, each character after its own re-seed.
    QString name = upperLetter();
    name += lowerLetter();
    name += lowerLetter();
    for (int i = 0; i < digits; ++i)
        name += digit();
    return name;
}

QString AccountGenerator::password()
{
    // The coin for the extra letter is drawn first, ahead of the eight alternating characters.
    const bool trailingLetter = RandInt(2) == 2;
    QString text;
    for (int i = 0; i < 4; ++i) {
        text += lowerLetter();
        text += digit();
    }
    if (trailingLetter)
        text += lowerLetter();
    return text;
}

QString AccountGenerator::domain(MailService service)
{
    return service == MailService::Mail126 ? Settings::mail126Domain() : Settings::mail163Domain();
}

GeneratedAccount AccountGenerator::generate(MailService service)
{
    GeneratedAccount account;
    account.user = userName();
    account.password = password();
    // The local part is a second, separate userName draw, so it is not tied to account.user.
    account.mailbox = userName() + QLatin1Char('@') + domain(service);
    return account;
}
