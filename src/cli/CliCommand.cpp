/*
 * Holds the helpers the commands share: fail() prints a message and passes its exit code through,
 * and readCount() accepts only whole numbers from 1 up to INT_MAX, so "0" or "x" gives a usage
 * message.
 */
#include "cli/CliCommand.h"

#include "cli/TerminalText.h"
#include "core/WholeNumber.h"

#include <limits>

int CommandIo::fail(int code, const QString& message)
{
    complain(err, message);
    return code;
}

std::optional<QString> CommonOptions::readCount(const ParsedOptions& options, int& count)
{
    if (!options.has(Count.name))
        return std::nullopt;
    const QString text = options.value(Count.name);
    const auto k = wholeNumber(text, 1, std::numeric_limits<int>::max());
    if (!k)
        return QStringLiteral("数量 “%1” 无效，应为不小于 1 的整数").arg(text);
    count = *k;
    return std::nullopt;
}
