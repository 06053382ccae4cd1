#pragma once

#include "core/StoreResult.h"
#include "core/ui/Controls.h"

// The red panel in which an editor tells why a file could not be read or
// written, or what is wrong with a box. It stands on one line and takes more,
// growing upwards from that line, when the message needs them; a long path
// gives up its middle before the panel grows past the lines it wants. Hidden
// while all is well.
class MessageLabel : public Label
{
public:
    // `line`: where a one-line message stands (frame included); `wantedLines`:
    // how many lines it may take before a path is shortened.
    MessageLabel(QWidget* parent, const QRect& line, int wantedLines);

    void showMessage(const QString& message);
    void clearMessage();
    // Shows the failure, or clears the panel on success; returns the result.
    StoreResult report(const StoreResult& result);

    // The message as given; text() is what the panel shows, line by line.
    const QString& message() const { return m_message; }

private:
    QRect m_line;
    int m_wantedLines;
    QString m_message;
};
