#pragma once

#include "cli/ParsedOptions.h"
#include "cli/ResultWriter.h"

#include <QList>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <optional>

// How a command prints its rows (--format text|json|csv).
enum class Format
{
    Text,
    Json,
    Csv
};

// --format into `format` (left as it is when not given), or the usage problem.
std::optional<QString> readFormat(const ParsedOptions& options, const QString& name, Format& format);

// The rows of a batch, each written as soon as it is made: plain text
// (fields between tabs, one row per line, control characters escaped), JSON
// lines (one object per row, its keys in alphabetical order) or CSV with a
// header row and CRLF line ends.
class RowPrinter
{
public:
    RowPrinter(ResultWriter& out, Format format, QStringList columns);

    // One row, a field per column; false once the output is lost.
    bool row(std::initializer_list<QStringView> fields);

private:
    ResultWriter& m_out;
    Format m_format;
    QStringList m_columns;
    QList<qsizetype> m_jsonOrder;
    bool m_headerDone = false;
};
