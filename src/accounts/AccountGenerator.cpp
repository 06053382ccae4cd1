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
    const int i = RandInt(static_cast<int>(table.size())); // 1 to n
    return QString(QChar(table[i - 1]));
}

} // namespace

QString AccountGenerator::Z1D()
{
    return pick(UpperLetters);
}

QString AccountGenerator::Z1X()
{
    return pick(LowerLetters);
}

QString AccountGenerator::Sz()
{
    return pick(Digits);
}

QString AccountGenerator::Zi()
{
    const int digits = RandInt(2) == 1 ? 4 : 5;
    // Picked left to right, each character after its own re-seed.
    QString name = Z1D();
    name += Z1X();
    name += Z1X();
    for (int i = 0; i < digits; ++i)
        name += Sz();
    return name;
}

QString AccountGenerator::ZiM()
{
    const bool trailingLetter = RandInt(2) == 2;
    QString password;
    for (int i = 0; i < 4; ++i) {
        password += Z1X();
        password += Sz();
    }
    if (trailingLetter)
        password += Z1X();
    return password;
}

QString AccountGenerator::domain(MailService service)
{
    return service == MailService::Mail126 ? Settings::mail126Domain() : Settings::mail163Domain();
}

GeneratedAccount AccountGenerator::generate(MailService service)
{
    GeneratedAccount account;
    account.user = Zi();
    account.password = ZiM();
    account.mailbox = Zi() + QLatin1Char('@') + domain(service);
    return account;
}
