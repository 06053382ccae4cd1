#include "core/ui/MessageLayout.h"

#include <QTextLayout>
#include <QTextOption>

namespace {

QStringList wrap(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

bool startsPath(const QString& text, qsizetype i)
{
    if (text.at(i) != QLatin1Char('/'))
        return false;
    if (i == 0)
        return true;
    const QChar before = text.at(i - 1);
    return before.isSpace() || before == u'“' || before == u'「' || before == u'"' || before == u'\'' ||
           before == u'（' || before == u'(';
}

bool endsPath(QChar c)
{
    return c == u'：' || c == u'，' || c == u'。' || c == u'”' || c == u'」' || c == u'）' || c == u'"' ||
           c == u'\n';
}

} // namespace

QList<QPair<qsizetype, qsizetype>> MessageLayout::paths(const QString& message)
{
    QList<QPair<qsizetype, qsizetype>> found;
    qsizetype i = 0;
    while (i < message.size()) {
        if (!startsPath(message, i)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < message.size() && !endsPath(message.at(end)))
            ++end;
        // A space before the reason ("… /a/b.dat 不存在") is no part of the path.
        while (end > i + 1 && message.at(end - 1).isSpace())
            --end;
        found.append({i, end - i});
        i = end;
    }
    return found;
}

QStringList MessageLayout::lines(const QString& message, const QFont& font, int width, int wantedLines)
{
    QStringList laid = wrap(message, font, width);
    if (laid.size() <= wantedLines)
        return laid;
    const auto found = paths(message);
    if (found.isEmpty())
        return laid;
    // The longest path gives way; its file name stays as long as anything of
    // the path can.
    qsizetype start = found.first().first;
    qsizetype length = found.first().second;
    for (const auto& [at, size] : found) {
        if (size > length) {
            start = at;
            length = size;
        }
    }
    const QString path = message.mid(start, length);
    const QString before = message.left(start);
    const QString after = message.mid(start + length);
    const qsizetype nameAt = path.lastIndexOf(QLatin1Char('/'));
    const QString head = path.left(nameAt);
    const QString name = path.mid(nameAt);
    const QChar ellipsis(0x2026);

    // Keeping `kept` characters of the path: the head's first ones, then the
    // name, or once the head is gone, the name's last ones.
    const auto elided = [&](qsizetype kept) {
        const qsizetype fromHead = kept - name.size();
        const QString shortPath =
            fromHead >= 0 ? head.left(fromHead) + ellipsis + name : QString(ellipsis) + name.right(kept);
        return before + shortPath + after;
    };
    // The most of the path that still fits; fewer characters never take more lines.
    qsizetype low = 0;
    qsizetype high = path.size() - 1;
    if (wrap(elided(low), font, width).size() > wantedLines)
        return wrap(elided(low), font, width);
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (wrap(elided(mid), font, width).size() <= wantedLines)
            low = mid;
        else
            high = mid - 1;
    }
    return wrap(elided(low), font, width);
}
