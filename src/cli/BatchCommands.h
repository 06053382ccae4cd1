#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// The command-line tool's batch commands over one tag: `title`, `article`,
// `pairs` (a title and an article per posting) and `stats` (how many titles
// and articles the tag gives and how alike two articles are).
class BatchCommands
{
public:
    static bool handles(const QString& command);
    // Runs `command` with the arguments after it (from `from` on); returns the
    // exit code: 0 done, 1 a data error or a batch the tag cannot give,
    // 2 a usage error. Nothing reaches `out` unless the whole batch is ready.
    static int run(const QString& command, const QStringList& args, qsizetype from, QTextStream& out,
                   QTextStream& err);
};
