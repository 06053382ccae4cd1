/*
 * Formats counts for display. Values below 10000 are plain digits, with a comma after the
 * thousands. Larger values get four significant figures and the unit 万, 亿, 万亿 or 亿亿. percent gives
 * a ratio as a rounded whole percent.
 */
#include "core/ChineseNumber.h"

namespace {

quint64 power10(int e)
{
    quint64 p = 1;
    while (e-- > 0)
        p *= 10;
    return p;
}

int digitCount(quint64 n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

QString ChineseNumber::count(quint64 n, bool* approximate)
{
    if (approximate)
        *approximate = false;
    if (n < 10000) {
        // 1234 gives "1,234"; 999 gives "999".
        return n < 1000 ? QString::number(n)
                        : QStringLiteral("%1,%2").arg(n / 1000).arg(n % 1000, 3, 10, QLatin1Char('0'));
    }
    static const QString units[] = {QStringLiteral("万"), QStringLiteral("亿"), QStringLiteral("万亿"),
                                    QStringLiteral("亿亿")};
    // The largest unit 10^(4u) not above n; four significant figures, a half
    // rounded up, moving to the next unit when the rounding reaches 10000.
    int unit = 0;
    // For 123456789: 123456789 / 10^4 is at least 10000, so unit becomes 1 (亿). Then exponent is 8
    // and decimals is 3, so step is 10^5. scaled is 1234 plus 1 for the remainder 56789, giving
    // 1235, shown as "1.235亿".
    while (unit < 3 && n / power10(4 * (unit + 1)) >= 10000)
        ++unit;
    for (;;) {
        const int exponent = 4 * (unit + 1);
        const int decimals = 4 - digitCount(n / power10(exponent));
        const quint64 step = power10(exponent - decimals);
        const quint64 scaled = n / step + (n % step >= (step + 1) / 2 ? 1 : 0);
        // For 99995000 at unit 0, scaled rounds up to 10000. Moving to 亿, scaled is 999 plus 1,
        // giving 1000, shown as "1亿".
        if (scaled >= 10000 && unit < 3 && decimals == 0) {
            ++unit;
            continue;
        }
        // Approximate whenever any digit below the kept four is non-zero.
        if (approximate)
            *approximate = n % step != 0;
        QString text = QString::number(scaled / power10(decimals));
        QString fraction =
            QString::number(scaled % power10(decimals)).rightJustified(decimals, QLatin1Char('0'));
        // For 12000, scaled is 1200 with decimals 3, so the fraction "200" becomes "2" and the
        // result is "1.2万".
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        if (!fraction.isEmpty())
            text += QLatin1Char('.') + fraction;
        return text + units[unit];
    }
}

QString ChineseNumber::percent(quint64 numerator, quint64 denominator)
{
    if (denominator == 0)
        return QStringLiteral("0%");
    // Whole part and remainder apart, so that 200 * remainder stays within 64 bits.
    const quint64 whole = numerator / denominator;
    const quint64 rest = numerator % denominator;
    // Rounds half up: for 1/8, (200 + 8) / 16 = 13, giving "13%".
    return QString::number(100 * whole + (200 * rest + denominator) / (2 * denominator)) + QLatin1Char('%');
}
