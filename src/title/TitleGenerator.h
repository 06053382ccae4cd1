#pragma once

#include <QString>
#include <QStringList>

// Assembles a title from the title editor's boxes LBT(0) to LBT(60).
class TitleGenerator
{
public:
    // Chooses set A or B (RandInt(2) when both are in use), picks one variant
    // per group with drawPhrase and joins the three picks.
    static QString generate(const QStringList& lbt);
    // The picked variant of the group whose first slot is base (1, 11, ..., 51):
    // a box is a candidate when its 20-character slot, trimmed, is not empty,
    // and it takes part with its full text. Empty when there is none.
    static QString drawPhrase(const QStringList& lbt, int base);
    // Set A (first = 1) or B (first = 31) is in use when any of its 30 boxes
    // is not the empty text; a box of spaces counts here, although it is no candidate.
    static bool setInUse(const QStringList& lbt, int first);
    // A box is a candidate of its group when its 20-character slot, trimmed,
    // is not empty: some character other than a space among its first 20.
    static bool isCandidate(const QString& box);
    // The hint the main window shows when a generation gives no title.
    static QString emptyHint() { return QStringLiteral("空白，请添加标题，选择标题造句。"); }
};
