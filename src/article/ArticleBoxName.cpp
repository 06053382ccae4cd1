/*
 * Box k maps to sentence (k-1)%40+1 and wording ordinal[(k-1)/40]; box 81 gives sentence 1,
 * wording 三.
 */
#include "article/ArticleBoxName.h"

QString articleBoxName(int k)
{
    static const QString ordinal[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    return QStringLiteral("第%1句的第%2种说法").arg((k - 1) % 40 + 1).arg(ordinal[(k - 1) / 40]);
}
