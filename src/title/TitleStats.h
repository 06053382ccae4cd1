#pragma once

#include "core/JoinedTexts.h"

#include <QString>
#include <QStringList>

// How many different titles the title editor's boxes LBT(0) to LBT(60) can
// give, read the way the title generator reads them: the sets in use, the
// candidates of each group with their full box texts, and an empty text for a
// group without any. Cheap enough to recompute on every keystroke.
class TitleStats
{
public:
    explicit TitleStats(const QStringList& lbt);

    // The number of different title texts, equal texts counted once; the
    // empty title counts when the generator can give it.
    quint64 titles() const { return m_texts.count(); }
    // No group the generator can choose holds a candidate: every title is empty.
    bool blank() const { return m_blank; }
    // Every title the boxes can give.
    const JoinedTexts& texts() const { return m_texts; }
    // The count line the title editor shows.
    QString line() const;

private:
    static QList<JoinedTexts::Chain> chains(const QStringList& lbt, bool* blank);

    bool m_blank = true; // declared before m_texts: chains() sets it while m_texts is built
    JoinedTexts m_texts;
};
