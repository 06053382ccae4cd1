/*
 * Runs the two commands that need no data directory. Each one checks its options, writes plain
 * lines to io.out and returns an exit code, and usage mistakes go through io.fail with UsageError.
 */
#include "cli/StandaloneCommands.h"

#include "accounts/AccountGenerator.h"
#include "search/UrlEncoder.h"

int StandaloneCommands::encode(const ParsedOptions& options, CommandIo& io)
{
    // Exactly one word is needed: none or several is a usage error.
    if (options.words().size() != 1)
        return io.fail(ExitCode::UsageError, QStringLiteral("encode 需要且只需要一个文本参数"));
    io.out.text(percentEncodeGbk(options.words().first())).put('\n');
    return ExitCode::Done;
}

int StandaloneCommands::account(const ParsedOptions& options, CommandIo& io)
{
    // The service is 163 unless the option says 126; any other value is refused.
    MailService service = MailService::Mail163;
    if (options.has(Service.name)) {
        const QString s = options.value(Service.name);
        if (s == QStringLiteral("126"))
            service = MailService::Mail126;
        else if (s != QStringLiteral("163"))
            return io.fail(ExitCode::UsageError,
                           QStringLiteral("邮箱服务 “%1” 无效，应为 126 或 163").arg(s));
    }
    int count = 1;
    if (const auto problem = CommonOptions::readCount(options, count))
        return io.fail(ExitCode::UsageError, *problem);
    // Output that cannot be written ends the run (the failure is reported at the end).
    for (int i = 0; i < count && !io.out.failed(); ++i) {
        const GeneratedAccount a = AccountGenerator::generate(service);
        // One tab-separated line per account: user, password, mailbox.
        io.out.text(a.user).put('\t').text(a.password).put('\t').text(a.mailbox).put('\n');
    }
    return ExitCode::Done;
}
