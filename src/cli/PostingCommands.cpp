/*
 * Runs the `history` command over the posting log. It reads the --tag, --since and --format
 * options and rejects bad combinations before the log is opened. It then repairs the log, clears
 * the postings that match the filter, or lists them through RowPrinter as text for a person or in
 * a program's format.
 */
#include "cli/PostingCommands.h"

#include "cli/BatchCommands.h"
#include "cli/ReadableData.h"
#include "cli/RowPrinter.h"
#include "cli/TerminalText.h"
#include "core/SharedState.h"
#include "postings/PostLog.h"

#include <QDir>

namespace {

// --since: a day ("2026-12-01", from its start in local time) or a moment
// ("2026-12-01T08:30", local; with "Z" or an offset, as given).
QDateTime sinceFrom(const QString& text)
{
    // Only a bare ten-character day counts as a day; longer text is parsed as a date-time, and an
    // invalid result is caught by the caller.
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (day.isValid() && text.size() == 10)
        return day.startOfDay();
    return QDateTime::fromString(text, Qt::ISODate);
}

// Replaces the log only when its health is Damaged; a missing or sound log is reported and left
// alone.
int repair(PostLog& log, CommandIo& io)
{
    QString why;
    switch (log.health(&why)) {
    case PostLog::Health::Missing:
        io.out.text(QStringLiteral("还没有发布记录，不需要修复\n"));
        return ExitCode::Done;
    case PostLog::Health::Sound:
        io.out.text(QStringLiteral("发布记录完好，不需要修复\n"));
        return ExitCode::Done;
    case PostLog::Health::Unusable:
        // Locked or out of reach is no damage: the file stays.
        return io.fail(ExitCode::DataError, why);
    // Damaged is the only case that goes on to the repair below; every other case returns.
    case PostLog::Health::Damaged:
        break;
    }
    QString keptAs;
    // On success keptAs holds the path where the damaged file was put aside, shown in the message.
    if (const QString problem = log.repair(&keptAs); !problem.isEmpty())
        return io.fail(ExitCode::DataError, problem);
    io.out.text(QStringLiteral("发布记录已损坏（%1）；已换成新的空记录，损坏的文件保留为 %2\n")
                    .arg(why, QDir::toNativeSeparators(keptAs)));
    return ExitCode::Done;
}

} // namespace

int PostingCommands::history(const ParsedOptions& options, CommandIo& io)
{
    using BatchCommands::FormatOption;
    using BatchCommands::Tag;
    PostingFilter filter;
    if (options.has(Tag.name)) {
        const QString tag = options.value(Tag.name);
        // tagNumber fills filter.tag from the text; a zero result sends the text on to a lookup by
        // name.
        if (const QString problem = BatchCommands::tagNumber(tag, &filter.tag); !problem.isEmpty())
            return io.fail(ExitCode::UsageError, problem);
        if (filter.tag == 0) {
            // A tag's name: its number is in the title file.
            DataDirAccess access(DataDir);
            if (const QString problem = openForReading(access); !problem.isEmpty())
                return io.fail(ExitCode::DataError, problem);
            if (const QString problem = BatchCommands::tagByName(tag, &filter.tag); !problem.isEmpty())
                return io.fail(ExitCode::UsageError, problem);
        }
    }
    if (options.has(Since.name)) {
        const QString since = options.value(Since.name);
        filter.since = sinceFrom(since);
        // An unparsable --since is a usage error, never an empty filter.
        if (!filter.since.isValid())
            return io.fail(ExitCode::UsageError,
                           QStringLiteral("日期 “%1” 无效，应如 2026-12-01 或 2026-12-01T08:30").arg(since));
    }
    Format format = Format::Text;
    if (const auto problem = readFormat(options, FormatOption.name, format))
        return io.fail(ExitCode::UsageError, *problem);
    const bool clear = options.has(Clear.name);
    const bool repairing = options.has(Repair.name);
    // Every combination is checked before the log is opened, so a usage error leaves the log
    // untouched.
    if (clear && repairing)
        return io.fail(ExitCode::UsageError, QStringLiteral("--clear 与 --repair 不能同用"));
    if ((clear || repairing) && options.has(FormatOption.name))
        return io.fail(ExitCode::UsageError, QStringLiteral("--format 只用于列出发布记录"));
    // Since repair replaces the whole file, a filter would have no meaning there.
    if (repairing && (filter.tag > 0 || filter.since.isValid()))
        return io.fail(ExitCode::UsageError,
                       QStringLiteral("--repair 换掉整个记录文件，不带 --tag 或 --since"));

    PostLog log(DataDir);
    if (repairing)
        return repair(log, io);
    if (clear) {
        qint64 removed = 0;
        // clear removes only the postings that match the filter and reports how many in `removed`.
        if (const QString problem = log.clear(filter, &removed); !problem.isEmpty())
            return io.fail(ExitCode::DataError, problem);
        io.out.text(QStringLiteral("已清除 %1 条发布记录\n").arg(removed));
        return ExitCode::Done;
    }
    RowPrinter rows(
        io.out, format,
        {QStringLiteral("time"), QStringLiteral("tag"), QStringLiteral("kind"), QStringLiteral("text")});
    // Each posting is turned into one row; the callback returns what rows.row returns.
    const QString problem = log.history(filter, [&](const Posting& p) {
        // Read by a person: local time and the kind in words; read by a
        // program: UTC and the kind's name.
        const bool plain = format == Format::Text;
        // Text output is in local time to the second; the other formats use UTC with milliseconds.
        const QString time = plain ? p.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                   : p.time.toUTC().toString(Qt::ISODateWithMs);
        const QString kind =
            plain ? (p.kind == PostKind::Title ? QStringLiteral("标题") : QStringLiteral("文章"))
                  : PostLog::kindName(p.kind);
        return rows.row({time, QString::number(p.tag), kind, p.text});
    });
    if (!problem.isEmpty())
        return io.fail(ExitCode::DataError, problem);
    return ExitCode::Done;
}
