#pragma once

#include "core/StoreResult.h"
#include "core/ui/MouseControls.h"

// The red panel in which a window tells why a file could not be read or
// written, or what is wrong with a box. It stands on one line and takes more
// when the message needs them, growing upwards from that line (or downwards,
// in windows where that is where the room is); a long path gives up its
// middle before the panel grows past the lines it wants. Hidden while all is
// well.
class MessageLabel : public Label
{
public:
    // Which way the panel grows from its line when a message takes more lines.
    enum class Grow
    {
        Up,
        Down
    };

    // `line`: where a one-line message stands (frame included); `wantedLines`:
    // how many lines it may take before a path is shortened.
    MessageLabel(QWidget* parent, const QRect& line, int wantedLines = 4, Grow grow = Grow::Up);

    // Narrow windows: the panel grows the given way and takes the lines a
    // long message needs before shortening a path.
    void setWrapping(Grow grow);
    // Moves the line to another place (in the parent's pixels), wrapping and
    // growing from it as given; a message standing is laid out there at once.
    void setPlace(const QRect& place, Grow grow);
    // A control that shows in the panel's place while it holds no message
    // (a line of figures, say), and hides while it does.
    void setStandIn(QWidget* standIn);

    void showMessage(const QString& message);
    void clearMessage();
    // Shows the failure, or clears the panel on success; returns the result.
    StoreResult report(const StoreResult& result);

    // The message as given; text() is what the panel shows, line by line.
    const QString& message() const { return m_message; }

private:
    QRect m_line;
    int m_wantedLines;
    Grow m_grow;
    QString m_message;
    QWidget* m_standIn = nullptr;
};
