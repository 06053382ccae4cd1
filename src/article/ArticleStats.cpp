#include "article/ArticleStats.h"

#include "article/ArticleGenerator.h"
#include "article/ArticleStore.h"
#include "core/ChineseNumber.h"

namespace {

constexpr int Sentences = 40;

// One chain of one group per used sentence: the sentences without a wording
// add nothing to any article, so they are left out.
QList<JoinedTexts::Chain> articleChain(const QList<QStringList>& wordings)
{
    QList<JoinedTexts::Chain> chains;
    chains.append(wordings);
    return chains;
}

QList<QStringList> usedWordings(const QStringList& lwz, quint64* numerator, quint64* denominator)
{
    QStringList boxes = lwz;
    if (boxes.size() <= ArticleStore::SlotCount)
        boxes.resize(ArticleStore::SlotCount + 1);
    QList<QStringList> wordings;
    // Each sentence's sum of (c/m)^2 in 36ths: m is 1, 2 or 3, so 36/m^2 is whole.
    quint64 in36ths = 0;
    for (int i = 1; i <= Sentences; ++i) {
        QStringList texts;
        QList<int> copies;
        int m = 0;
        for (const QString& wording : {boxes[i], boxes[i + 40], boxes[i + 80]}) {
            if (!ArticleGenerator::isCandidate(wording))
                continue;
            ++m;
            const qsizetype at = texts.indexOf(wording);
            if (at < 0) {
                texts.append(wording);
                copies.append(1);
            } else {
                ++copies[at];
            }
        }
        if (m == 0)
            continue;
        for (int c : copies)
            in36ths += quint64(c * c) * (36 / (m * m));
        wordings.append(texts);
    }
    if (wordings.isEmpty()) {
        *numerator = 1;
        *denominator = 1;
    } else {
        *numerator = in36ths;
        *denominator = 36 * quint64(wordings.size());
    }
    return wordings;
}

} // namespace

ArticleStats::ArticleStats(const QStringList& lwz)
    : m_wordings(usedWordings(lwz, &m_sharedNumerator, &m_sharedDenominator)),
      m_texts(articleChain(m_wordings))
{}

QString ArticleStats::line() const
{
    if (m_wordings.isEmpty())
        return QStringLiteral("本标签还没有句子");
    bool approximate = false;
    const QString n = ChineseNumber::count(articles(), &approximate);
    // Past what can be counted exactly, the number of choices bounds the count.
    const QString about = !m_texts.exact() ? QStringLiteral("至多")
                          : approximate    ? QStringLiteral("约")
                                           : QString();
    return QStringLiteral("本标签可生成%1 %2 篇不同的文章，任意两篇平均约有 %3 的句子相同")
        .arg(about, n, ChineseNumber::percent(m_sharedNumerator, m_sharedDenominator));
}
