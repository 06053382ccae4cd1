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
    void clearMessage();
    // Shows the failure, or clears the line on success; returns the result.
    StoreResult report(const StoreResult& result);
};
