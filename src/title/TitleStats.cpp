/*
 * Counts the distinct titles the title boxes can give by reading them the way generate does. The
 * constructor hands JoinedTexts the sets in use, each split into three groups of candidate texts.
 * Along the way it records whether every group is empty, and line() uses that to choose its
 * message.
 */
#include "title/TitleStats.h"

#include "core/ChineseNumber.h"
#include "title/TitleGenerator.h"
#include "title/TitleStore.h"

TitleStats::TitleStats(const QStringList& lbt) : m_texts(chains(lbt, &m_blank)) {}

QList<JoinedTexts::Chain> TitleStats::chains(const QStringList& lbt, bool* blank)
{
    // Padding a short list to SlotCount keeps setInUse and the indexing below within 61 entries.
    QStringList boxes = lbt;
    if (boxes.size() < TitleStore::SlotCount)
        boxes.resize(TitleStore::SlotCount);
    *blank = true;
    QList<JoinedTexts::Chain> result;
    for (const int first : {1, 31}) {
        if (!TitleGenerator::setInUse(boxes, first))
            continue;
        JoinedTexts::Chain chain;
        for (int base = first; base < first + 30; base += 10) {
            JoinedTexts::Group group;
            for (int k = base; k < base + 10; ++k) {
                if (TitleGenerator::isCandidate(boxes[k]))
                    group.append(boxes[k]);
            }
            *blank = *blank && group.isEmpty();
            chain.append(group);
        }
        result.append(chain);
    }
    // Neither set in use: the generator gives the empty title.
    if (result.isEmpty())
        result.append(JoinedTexts::Chain());
    return result;
}

QString TitleStats::line() const
{
    if (m_blank)
        return QStringLiteral("本标签还没有标题词组");
    bool approximate = false;
    // ChineseNumber::count sets approximate when the number is not given exactly, and 约 is then
    // put before it.
    const QString n = ChineseNumber::count(titles(), &approximate);
    return QStringLiteral("本标签可生成%1 %2 种不同的标题")
        .arg(approximate ? QStringLiteral("约") : QString(), n);
}
