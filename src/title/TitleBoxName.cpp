#include "title/TitleBoxName.h"

QString titleBoxName(int k)
{
    if (k == 0)
        return QStringLiteral("标签名称");
    static const QString ordinal[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    // Slots 1-30 are the first panel, 31-60 the second; ten rows per group.
    const int set = (k - 1) / 30;
    const int group = (k - 1) % 30 / 10;
    const int row = (k - 1) % 10 + 1;
    return QStringLiteral("第%1独立标题·词组%2·第%3行").arg(ordinal[set], ordinal[group]).arg(row);
}
