/*
 * Builds a random title from the 61 title boxes. setInUse says whether set A (boxes 1-30) or set B
 * (31-60) has any non-empty box, and generate picks one set that is in use. For each of that set's
 * three groups of ten boxes, pickInGroup draws one box among those whose first SlotWidth
 * characters hold something other than spaces. The picks are kept as pointers into the list and
 * joined in one allocation, and a group without a candidate adds nothing. isCandidate and setInUse
 * apply the same rules for TitleStats.
 */
#include "title/TitleGenerator.h"

#include "core/RandomPick.h"
#include "core/RandomSource.h"
#include "core/SlotFile.h"
#include "title/TitleStore.h"

#include <algorithm>

bool TitleGenerator::setInUse(const QStringList& lbt, int first)
{
    // Reads indexes first to first+29, so the list must hold at least first+30 entries, which is
    // 61 for set B.
    for (int k = first; k < first + 30; ++k) {
        if (!lbt[k].isEmpty())
            return true;
    }
    return false;
}

namespace {

// Some character other than a space among the box's first SlotWidth.
inline bool slotHoldsText(const QString& box)
{
    const QChar* text = box.constData();
    // Only the part that fits a stored slot decides: twenty spaces followed by x is no candidate,
    // while a candidate is copied later with its full text.
    const qsizetype width = std::min<qsizetype>(box.size(), TitleStore::SlotWidth);
    for (qsizetype i = 0; i < width; ++i) {
        if (text[i] != QLatin1Char(' '))
            return true;
    }
    return false;
}

// The picked box of the group at base, or nullptr when the group has no
// candidate. Pointers, not copies: generate joins the three picks in one allocation.
const QString* pickInGroup(const QStringList& lbt, int base)
{
    const QString* candidate[10];
    int m = 0;
    for (int k = base; k <= base + 9; ++k) {
        const QString& box = lbt.at(k);
        if (slotHoldsText(box))
            candidate[m++] = &box;
    }
    // The result is read as a 1-based position among the m candidates, with 0 meaning no pick;
    // with m = 0 the group gives nullptr.
    const int winner = RandomPick(m);
    return winner == 0 ? nullptr : candidate[winner - 1];
}

} // namespace

bool TitleGenerator::isCandidate(const QString& box)
{
    return slotHoldsText(box);
}

QString TitleGenerator::drawPhrase(const QStringList& lbt, int base)
{
    const QString* winner = pickInGroup(lbt, base);
    return winner ? *winner : QString();
}

QString TitleGenerator::generate(const QStringList& lbt)
{
    const bool a = setInUse(lbt, 1);
    const bool b = setInUse(lbt, 31);
    const QString* part[3] = {};
    if (a || b) {
        // When both sets are in use, RandInt(2) returning 1 takes set A and any other value takes
        // set B. The groups then start at first, first+10 and first+20, for example 31, 41 and 51.
        int first = a ? 1 : 31;
        if (a && b)
            first = RandInt(2) == 1 ? 1 : 31;
        for (int g = 0; g < 3; ++g)
            part[g] = pickInGroup(lbt, first + 10 * g);
    }
    // Summing first lets the title be allocated once: picks of 3 characters, none and 5 characters
    // give a length of 8. With neither set in use, or with every pick null, the length is 0 and a
    // null QString is returned.
    qsizetype length = 0;
    for (const QString* p : part)
        length += p ? p->size() : 0;
    QString title;
    if (length > 0) {
        // Uninitialized storage works here only because the copies below fill exactly length
        // characters, in group order.
        title = QString(length, Qt::Uninitialized);
        QChar* out = title.data();
        for (const QString* p : part) {
            if (p)
                out = std::copy_n(p->constData(), p->size(), out);
        }
    }
    return title;
}
