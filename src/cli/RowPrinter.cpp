/*
 * Turns the --format option into a Format and writes one batch's rows through a ResultWriter. The
 * column names fix the field order of every row and, sorted once up front, the key order of JSON
 * rows. The CSV header goes out with the first row, so a batch with no rows prints no header.
 */
#include "cli/RowPrinter.h"

#include <algorithm>

std::optional<QString> readFormat(const ParsedOptions& options, const QString& name, Format& format)
{
    // An absent option leaves format as the caller set it and is not a problem.
    if (!options.has(name))
        return std::nullopt;
    const QString f = options.value(name);
    if (f == QStringLiteral("json"))
        format = Format::Json;
    else if (f == QStringLiteral("csv"))
        format = Format::Csv;
    else if (f == QStringLiteral("text"))
        format = Format::Text;
    else
        return QStringLiteral("输出格式 “%1” 无效，应为 text、json 或 csv").arg(f);
    return std::nullopt;
}

RowPrinter::RowPrinter(ResultWriter& out, Format format, QStringList columns)
    : m_out(out), m_format(format), m_columns(std::move(columns))
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        m_jsonOrder.append(i);
    // Indices sorted by column name map JSON keys back to fields: columns {"name","id"} give the
    // order {1,0}, so id is printed first.
    std::sort(m_jsonOrder.begin(), m_jsonOrder.end(),
              [&](qsizetype a, qsizetype b) { return m_columns[a] < m_columns[b]; });
}

bool RowPrinter::row(std::initializer_list<QStringView> fields)
{
    // Fields are read by column index, so the caller passes one field per column, in column order.
    const QStringView* field = fields.begin();
    switch (m_format) {
    case Format::Text:
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            if (i > 0)
                m_out.put('\t');
            m_out.terminalSafe(field[i]);
        }
        m_out.put('\n');
        break;
    case Format::Json:
        for (qsizetype i = 0; i < m_jsonOrder.size(); ++i) {
            const qsizetype column = m_jsonOrder[i];
            m_out.put(i == 0 ? '{' : ',');
            m_out.jsonString(m_columns[column]).put(':').jsonString(field[column]);
        }
        m_out.text(QLatin1String("}\n"));
        break;
    case Format::Csv:
        if (!m_headerDone) {
            for (qsizetype i = 0; i < m_columns.size(); ++i) {
                if (i > 0)
                    m_out.put(',');
                m_out.csvField(m_columns[i]);
            }
            m_out.text(QLatin1String("\r\n"));
            m_headerDone = true;
        }
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            if (i > 0)
                m_out.put(',');
            m_out.csvField(field[i]);
        }
        m_out.text(QLatin1String("\r\n"));
        break;
    }
    return !m_out.failed();
}
