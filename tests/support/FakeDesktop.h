#pragma once

#include "core/ui/Desktop.h"

#include <QStringList>

// Records what the program hands to the desktop; installed for its lifetime.
class FakeDesktop : public Desktop
{
public:
    FakeDesktop() { Desktop::install(this); }
    ~FakeDesktop() override { Desktop::install(nullptr); }

    void openUrl(const QString& address) override { opened.append(address); }
    void setClipboardText(const QString& text) override { clipboard.append(text); }
    QSize screenSize() const override { return screen; }

    QStringList opened;
    QStringList clipboard; // every text put on the clipboard, in order
    QSize screen{1024, 768};
};
