#pragma once

#include "core/StoreResult.h"
#include "core/ui/Controls.h"

// The red line in which a window tells why a file could not be read or
// written, with the whole message as its tooltip; hidden while all is well.
class MessageLabel : public Label
{
public:
    MessageLabel(QWidget* parent, const QRect& place);

    // Where a wrapping line grows from its place when a message needs more
    // than one line: downwards from its top edge, or upwards from its bottom.
    enum class Grow
    {
        Down,
        Up
    };
    // Narrow windows: long messages wrap inside the place's width and the
    // line takes the height they need, so that they read in full.
    void setWrapping(Grow grow);
    // Moves the line to another place (in the parent's pixels), wrapping and
    // growing from it as given; a message standing is laid out there at once.
    void setPlace(const QRect& place, Grow grow);

    void showMessage(const QString& message);
    void clearMessage();
    // Shows the failure, or clears the line on success; returns the result.
    StoreResult report(const StoreResult& result);

private:
    QRect m_place;
    bool m_wrapping = false;
    Grow m_grow = Grow::Down;
};
