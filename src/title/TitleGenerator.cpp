#include "title/TitleGenerator.h"

#include "core/RandomPick.h"
#include "core/RandomSource.h"
#include "core/SlotFile.h"
#include "title/TitleStore.h"

bool TitleGenerator::setInUse(const QStringList& lbt, int first)
{
    for (int k = first; k < first + 30; ++k) {
        if (!lbt[k].isEmpty())
            return true;
    }
    return false;
}

bool TitleGenerator::isCandidate(const QString& box)
{
    const QStringView slot = QStringView(box).left(TitleStore::SlotWidth);
    for (QChar c : slot) {
        if (c != QLatin1Char(' '))
            return true;
    }
    return false;
}

QString TitleGenerator::drawPhrase(const QStringList& lbt, int base)
{
    int candidate[10];
    int m = 0;
    for (int k = base; k <= base + 9; ++k) {
        if (isCandidate(lbt[k]))
            candidate[m++] = k;
    }
    const int winner = RandomPick(m);
    return winner == 0 ? QString() : lbt[candidate[winner - 1]];
}

QString TitleGenerator::generate(const QStringList& lbt)
{
    const bool a = setInUse(lbt, 1);
    const bool b = setInUse(lbt, 31);
    QString title;
    if (a || b) {
        int first = a ? 1 : 31;
        if (a && b)
            first = RandInt(2) == 1 ? 1 : 31;
        title = drawPhrase(lbt, first);
        title += drawPhrase(lbt, first + 10);
        title += drawPhrase(lbt, first + 20);
    }
    return title;
}
