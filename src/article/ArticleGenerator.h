#pragma once

#include <QString>
#include <QStringList>

// Assembles an article from the article editor's boxes Lwz(1) to Lwz(120).
class ArticleGenerator
{
public:
    // For sentences 1 to 40 in order, picks one of the wordings Lwz(i),
    // Lwz(i + 40), Lwz(i + 80) with drawWording and appends it, with nothing between
    // sentences. `lwz` has entries 0 to 120 (entry 0 unused; missing entries
    // count as empty boxes).
    static QString generate(const QStringList& lwz);
    // One of the non-empty texts, drawn at random; a text of spaces counts as
    // non-empty and every candidate takes part in full. Empty when all three are.
    static QString drawWording(const QString& first, const QString& second, const QString& third);
    // A wording takes part when it is not the empty text; spaces count.
    static bool isCandidate(const QString& wording) { return !wording.isEmpty(); }
    // The hint the main window shows when a generation gives no article.
    static QString emptyHint() { return QStringLiteral("空白，请添加文章，选择文章造句。"); }
};
