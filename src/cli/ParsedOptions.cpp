/*
 * Reads command-line arguments from position `from` into option values and words, stopping at the
 * first usage problem. What counts as an option depends on `words`: before a command any argument
 * starting with "-", elsewhere only those starting with "--".
 */
#include "cli/ParsedOptions.h"

#include <algorithm>

ParsedOptions ParsedOptions::parse(const QStringList& args, qsizetype from, const QList<CliOption>& known,
                                   CliWords words)
{
    ParsedOptions parsed;
    // The lambda returns the parser with the problem set, keeping whatever was read before it.
    const auto fail = [&](const QString& problem) {
        parsed.m_problem = problem;
        return parsed;
    };
    bool optionsEnded = false;
    qsizetype pos = from;
    for (; pos < args.size(); ++pos) {
        const QString& arg = args[pos];
        const bool looksLikeOption = words == CliWords::Command ? arg.startsWith(QLatin1Char('-'))
                                                                : arg.startsWith(QStringLiteral("--"));
        // In Command mode the first word stops the reading with pos left on it; with None any word
        // is an error.
        if (optionsEnded || !looksLikeOption) {
            if (words == CliWords::Command)
                break;
            if (words == CliWords::None)
                return fail(QStringLiteral("多余的参数 “%1”").arg(arg));
            parsed.m_words.append(arg);
            continue;
        }
        // "--" itself is consumed and is never a word or an option.
        if (arg == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        // For "--tag=3", eq is 5, giving the name "--tag" and the value "3"; eq can never be 0,
        // since every option text starts with '-'.
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const QString name = eq > 0 ? arg.left(eq) : arg;
        // A match by alias is stored under the option's name, so has() and value() take the main
        // spelling.
        const auto option = std::find_if(known.begin(), known.end(), [&](const CliOption& o) {
            return o.name == name || (!o.alias.isEmpty() && o.alias == name);
        });
        if (option == known.end())
            return fail(QStringLiteral("未知参数 “%1”").arg(arg));
        if (option->isSwitch) {
            if (eq > 0)
                return fail(QStringLiteral("参数 %1 不带取值").arg(name));
            // A switch is kept with an empty value; has() tells whether it was given.
            parsed.m_values.insert(option->name, QString());
        } else if (eq > 0) {
            parsed.m_values.insert(option->name, arg.mid(eq + 1));
        } else if (pos + 1 < args.size()) {
            parsed.m_values.insert(option->name, args[++pos]);
        } else {
            return fail(QStringLiteral("参数 %1 缺少取值").arg(name));
        }
        if (option->endsReading) {
            // Past the option that ends the reading, so end() points at the next unread argument.
            ++pos;
            break;
        }
    }
    parsed.m_end = pos;
    return parsed;
}
