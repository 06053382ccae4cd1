#pragma once

#include <QString>
#include <QStringList>

// Assembles a title from the title editor's boxes LBT(0) to LBT(60).
class TitleGenerator
{
public:
    // Chooses set A or B (RandInt(2) when both are in use), picks one variant
    // per group with PaiXu and joins the three picks. Sets GenTitle.
    static QString BTKs(const QStringList& lbt);
    // The picked variant of the group whose first slot is base (1, 11, ..., 51):
    // a box is a candidate when its 20-character slot, trimmed, is not empty,
    // and it takes part with its full text. Empty when there is none.
    static QString PaiXu(const QStringList& lbt, int base);
    // The hint the main window shows when a generation gives no title.
    static QString emptyHint() { return QStringLiteral("空白，请添加标题，选择标题造句。"); }
};
