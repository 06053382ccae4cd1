#pragma once

#include "core/StoreResult.h"
#include "core/ui/Controls.h"

// The red line in which a window tells why a file could not be read or
// written, with the whole message as its tooltip; hidden while all is well.
class MessageLabel : public Label
{
public:
    MessageLabel(QWidget* parent, const QRect& place);

    void showMessage(const QString& message);
    // Shows the message in full, wrapped to the width of `box` (in the
    // parent's pixels): right under the box, or right above it where it would
    // reach below `bottom`.
    void showAt(const QString& message, const QRect& box, int bottom);
    void clearMessage();
    // Shows the failure, or clears the line on success; returns the result.
    StoreResult report(const StoreResult& result);
};
