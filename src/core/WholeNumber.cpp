/*
 * Parses through a 64-bit integer, so text beyond int's range is rejected, never wrapped.
 */
#include "core/WholeNumber.h"

std::optional<int> wholeNumber(const QString& text, int low, int high)
{
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return static_cast<int>(n);
}
