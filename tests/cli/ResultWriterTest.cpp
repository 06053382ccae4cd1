#include "cli/ResultWriter.h"

#include "cli/TerminalText.h"
#include "support/QtPrint.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What the writer makes of `write`, as the device receives it.
QByteArray written(const std::function<void(ResultWriter&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        ResultWriter out(buffer);
        write(out);
    }
    return buffer.data();
}

// A JSON string as Qt's JSON writer writes it, quotes included.
QByteArray qtJsonString(const QString& text)
{
    QJsonObject object;
    object.insert(QStringLiteral("k"), text);
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return json.mid(5, json.size() - 6); // {"k":…}
}

// Every UTF-16 unit alone, between letters and at each place of a run of
// Chinese characters (which the writer takes eight at a time), the surrogate
// halves alone and in pairs, and a pair split by the end of a text.
QList<QString> everyUnit()
{
    QList<QString> texts;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const QString unit{QChar(char16_t(c))};
        texts.append(unit);
        texts.append(QStringLiteral("a") + unit + QStringLiteral("b"));
        QString run(24, QChar(u'汉'));
        run[c % 17] = QChar(char16_t(c));
        texts.append(run);
    }
    texts.append(QString::fromUcs4(U"\U0001F600\U00010000\U0010FFFF"));
    texts.append(QString(QChar(0xD83D)) + QStringLiteral("x") + QChar(0xDE00));
    return texts;
}

// A device that keeps how much it was given and fails after `limit` bytes.
class LimitedDevice : public QIODevice
{
public:
    explicit LimitedDevice(qint64 limit) : m_limit(limit)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    qint64 received = 0;
    qint64 largestWrite = 0;
    int writes = 0;

protected:
    qint64 writeData(const char*, qint64 size) override
    {
        ++writes;
        largestWrite = std::max(largestWrite, size);
        if (received + size > m_limit)
            return -1;
        received += size;
        return size;
    }
    qint64 readData(char*, qint64) override { return -1; }

private:
    qint64 m_limit;
};

} // namespace

TEST(ResultWriter, EncodesAndEscapesInOnePassAsTheReferenceEncodersDo)
{
    for (const QString& text : everyUnit()) {
        const std::string where =
            QString::number(text.at(text.size() > 1 ? 1 : 0).unicode(), 16).toStdString();
        ASSERT_EQ(written([&](ResultWriter& out) { out.text(text); }), text.toUtf8()) << where;
        ASSERT_EQ(written([&](ResultWriter& out) { out.terminalSafe(text); }), terminalSafe(text).toUtf8())
            << where;
        ASSERT_EQ(written([&](ResultWriter& out) { out.jsonString(text); }), qtJsonString(text)) << where;
    }
    const QByteArray latin1("a\tb\xe9\xff");
    EXPECT_EQ(written([&](ResultWriter& out) { out.text(QLatin1String(latin1)); }),
              QString::fromLatin1(latin1).toUtf8());
}

TEST(ResultWriter, CsvFieldsQuoteWhatTheyMust)
{
    const struct
    {
        QString field;
        QByteArray written;
    } cases[] = {
        {QStringLiteral("标题"), "\xe6\xa0\x87\xe9\xa2\x98"},
        {QStringLiteral("a,b"), "\"a,b\""},
        {QStringLiteral("say \"hi\""), "\"say \"\"hi\"\"\""},
        {QStringLiteral("two\nlines"), "\"two\nlines\""},
        {QStringLiteral("cr\r"), "\"cr\r\""},
        {QString(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written([&](ResultWriter& out) { out.csvField(c.field); }), c.written)
            << c.field.toStdString();
}

TEST(ResultWriter, LongOutputGoesOutInBlocksWithNothingLostAtTheirEdges)
{
    // Texts of every length around the block's edge, with escapes and pairs
    // of surrogates at every offset.
    QString piece = QStringLiteral("文\n\\x\u2028") + QString::fromUcs4(U"\U0001F600") +
                    QStringLiteral("丽江古城里的阳光客栈，欢迎您");
    QString text;
    while (text.size() < 3 * ResultWriter::BlockSize)
        text += piece;
    QByteArray expected;
    LimitedDevice device(std::numeric_limits<qint64>::max());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        ResultWriter out(buffer);
        ResultWriter counted(device);
        for (qsizetype length = 1; length < text.size(); length = length * 3 / 2 + 1) {
            const QStringView part = QStringView(text).left(length);
            out.terminalSafe(part).put('\n');
            counted.terminalSafe(part).put('\n');
            expected += terminalSafe(part.toString()).toUtf8() + '\n';
        }
    }
    EXPECT_EQ(buffer.data(), expected);
    EXPECT_EQ(device.received, expected.size());
    EXPECT_LE(device.largestWrite, ResultWriter::BlockSize);
}

TEST(ResultWriter, AFailedWriteEndsTheOutput)
{
    LimitedDevice device(ResultWriter::BlockSize + 10);
    ResultWriter out(device);
    const QString line = QStringLiteral("一行文字\n");
    int lines = 0;
    while (!out.failed() && lines < 1000000) {
        out.text(line);
        ++lines;
    }
    EXPECT_TRUE(out.failed());
    // The failure shows at the second block; nothing is tried after it.
    EXPECT_LT(qint64(lines) * line.toUtf8().size(), 2 * ResultWriter::BlockSize + line.toUtf8().size());
    const int writes = device.writes;
    out.text(line);
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(device.writes, writes);
}
