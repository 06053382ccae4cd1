#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QLatin1String>
#include <QStringView>
#include <memory>

// The tool's results on their way to the output device. Texts are encoded as
// UTF-8 straight into one block, escaped in the same pass where the format
// asks for it, and the block goes out in one write when it is full: a batch
// of any size takes no more memory than the block, and the encoding is one
// pass over each text.
//
// Every write is checked; after a failed one nothing more is written and
// failed() says so, which ends a batch (the device keeps the reason).
class ResultWriter
{
public:
    static constexpr qsizetype BlockSize = 64 * 1024;

    explicit ResultWriter(QIODevice& device);
    ~ResultWriter();
    ResultWriter(const ResultWriter&) = delete;
    ResultWriter& operator=(const ResultWriter&) = delete;

    // The text as it is.
    ResultWriter& text(QStringView text);
    ResultWriter& text(QLatin1String text);
    ResultWriter& bytes(const QByteArray& utf8);
    ResultWriter& put(char c);
    // The text as terminalSafe() has it: control characters escaped, a
    // backslash doubled.
    ResultWriter& terminalSafe(QStringView text);
    // The text as a JSON string, quotes included, escaped the way Qt's JSON
    // writer escapes it.
    ResultWriter& jsonString(QStringView text);
    // The text as an RFC 4180 field: quoted when it holds a comma, a quote or
    // a line break, with every quote doubled.
    ResultWriter& csvField(QStringView text);

    // Writes out what the block holds; false once any write failed.
    bool flush();
    bool failed() const { return m_failed; }
    // Bytes given to the writer so far, and of those the bytes the device
    // took: what was put before position() P has reached the output once
    // delivered() is P or more.
    qint64 position() const { return m_delivered + m_used; }
    qint64 delivered() const { return m_delivered; }

private:
    template <typename Escape> void encode(QStringView text);
    // Room for `bytes` more in the block, writing it out first if need be.
    void makeRoom(qsizetype bytes);

    QIODevice& m_device;
    std::unique_ptr<char[]> m_block;
    qsizetype m_used = 0;
    qint64 m_delivered = 0;
    bool m_failed = false;
};
