#include "core/TextDigestSet.h"

#include "support/QtPrint.h"

#include <QString>
#include <gtest/gtest.h>

TEST(TextDigestSet, TellsTextsApartDownToOneUnit)
{
    // Texts that differ only in a place a digest could miss: the end, the
    // length, a unit past a block of 16 bytes, the order of two blocks.
    const QString block = QStringLiteral("客栈坐落在丽江古");
    const QString texts[] = {
        QString(),
        QString(QChar(0)),
        QString(2, QChar(0)),
        QStringLiteral("a"),
        QStringLiteral("b"),
        QStringLiteral("ab"),
        QStringLiteral("ba"),
        block,
        block + QStringLiteral("a"),
        block + QStringLiteral("b"),
        block + QChar(0),
        block + block,
        block + QStringLiteral("城里") + block,
        QStringLiteral("城里") + block + block,
    };
    TextDigestSet set(std::size(texts));
    for (const QString& text : texts)
        EXPECT_TRUE(set.insert(text)) << text.toStdString();
    for (const QString& text : texts)
        EXPECT_FALSE(set.insert(text)) << text.toStdString();
    EXPECT_EQ(set.size(), std::size(texts));

    // Many texts alike but for a number: all new once, then all repeats.
    const int many = 200000;
    TextDigestSet numbers(many);
    for (int i = 0; i < many; ++i)
        ASSERT_TRUE(numbers.insert(block + QString::number(i))) << i;
    for (int i = 0; i < many; ++i)
        ASSERT_FALSE(numbers.insert(block + QString::number(i))) << i;
    numbers.clear();
    EXPECT_EQ(numbers.size(), 0u);
    EXPECT_TRUE(numbers.insert(block + QString::number(7)));
}
