#pragma once

#include <QString>

// Counts and shares written the way the program's Chinese texts show them.
class ChineseNumber
{
public:
    // Below ten thousand the exact number with thousands separators ("1,234");
    // above, at most four significant figures before the unit 万, 亿, 万亿 or
    // 亿亿 ("7.748亿", "1216亿亿"), which covers every 64-bit count. When the
    // short form is not exact, *approximate becomes true so the caller can say "约".
    static QString count(quint64 n, bool* approximate = nullptr);
    // numerator / denominator as a whole percentage, a half rounded up ("38%");
    // the denominator stays below 2^56.
    static QString percent(quint64 numerator, quint64 denominator);
};
