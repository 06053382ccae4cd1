#include "article/ArticleGenerator.h"

#include "article/ArticleStore.h"
#include "core/RandomPick.h"

#include <algorithm>

namespace {

constexpr int Sentences = 40;

// The picked wording of one sentence, or nullptr when all three are empty.
// Pointers, not copies: the generator appends straight from the boxes.
const QString* pick(const QString& first, const QString& second, const QString& third)
{
    const QString* candidate[3];
    int m = 0;
    if (ArticleGenerator::isCandidate(first))
        candidate[m++] = &first;
    if (ArticleGenerator::isCandidate(second))
        candidate[m++] = &second;
    if (ArticleGenerator::isCandidate(third))
        candidate[m++] = &third;
    const int winner = RandomPick(m);
    return winner == 0 ? nullptr : candidate[winner - 1];
}

} // namespace

QString ArticleGenerator::drawWording(const QString& first, const QString& second, const QString& third)
{
    const QString* winner = pick(first, second, third);
    return winner ? *winner : QString();
}

QString ArticleGenerator::generate(const QStringList& lwz)
{
    if (lwz.size() <= ArticleStore::SlotCount) {
        QStringList all = lwz;
        all.resize(ArticleStore::SlotCount + 1);
        return generate(all);
    }

    // The longest wording of every sentence bounds the article: one allocation,
    // filled in place and cut to what was written.
    qsizetype room = 0;
    for (int i = 1; i <= Sentences; ++i)
        room += std::max({lwz.at(i).size(), lwz.at(i + 40).size(), lwz.at(i + 80).size()});
    QString article(room, Qt::Uninitialized);
    QChar* out = article.data();
    qsizetype length = 0;
    for (int i = 1; i <= Sentences; ++i) {
        if (const QString* wording = pick(lwz.at(i), lwz.at(i + 40), lwz.at(i + 80))) {
            std::copy_n(wording->constData(), wording->size(), out + length);
            length += wording->size();
        }
    }
    article.truncate(length);
    return article;
}
