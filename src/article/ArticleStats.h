#pragma once

#include "core/JoinedTexts.h"

#include <QList>
#include <QString>
#include <QStringList>

// How many different articles the article editor's boxes Lwz(1) to Lwz(120)
// can give and how alike two of them are, read the way the article generator
// reads them. Cheap enough to recompute on every keystroke.
//
// A used sentence is one with at least one non-empty wording; every article
// has a wording for each of them, so two articles always have the same used
// sentences. Two articles share a used sentence when they took the same text
// for it.
class ArticleStats
{
public:
    explicit ArticleStats(const QStringList& lwz);

    // The number of different article texts, equal texts counted once (also
    // when different wordings join to the same text).
    quint64 articles() const { return m_texts.count(); }
    int usedSentences() const { return m_wordings.size(); }
    // The expected share of the used sentences that two independent articles
    // share, exactly: sharedNumerator() / sharedDenominator(). A sentence whose
    // pick is uniform over m candidates, c of them with one text, adds the sum
    // of (c/m)^2 over its texts. Without a used sentence every article is the
    // empty text, so two articles are alike throughout: the share is 1.
    quint64 sharedNumerator() const { return m_sharedNumerator; }
    quint64 sharedDenominator() const { return m_sharedDenominator; }
    double shared() const { return double(m_sharedNumerator) / double(m_sharedDenominator); }
    // The different wordings of each used sentence, in sentence order, each
    // text once, in the order of its first box.
    const QList<QStringList>& wordings() const { return m_wordings; }
    // Every article the boxes can give.
    const JoinedTexts& texts() const { return m_texts; }
    // The count line the article editor shows.
    QString line() const;

private:
    // In this order: building m_wordings sets the share, m_texts is built from m_wordings.
    quint64 m_sharedNumerator = 1;
    quint64 m_sharedDenominator = 1;
    QList<QStringList> m_wordings;
    JoinedTexts m_texts;
};
