#pragma once

#include "core/ui/Desktop.h"

#include <QStringList>

// Records what the program hands to the desktop; installed for its lifetime.
class FakeDesktop : public Desktop
{
public:
    FakeDesktop() { Desktop::install(this); }
    ~FakeDesktop() override { Desktop::install(nullptr); }

    void openUrl(const QString& address, OpenFailed failed) override
    {
        opened.append(address);
        if (!openFailure.isEmpty() && failed)
            failed(openFailure);
    }
    void setClipboardText(const QString& text, Clip kind = Clip::Plain) override
    {
        clipboard.append(text);
        secret.append(kind == Clip::Secret);
    }
    QSize screenSize() const override { return screen; }
    QRect availableArea() const override { return available.isValid() ? available : QRect(QPoint(), screen); }

    QStringList opened;
    QString openFailure;   // non-empty: every address fails to open, for this reason
    QStringList clipboard; // every text put on the clipboard, in order
    QList<bool> secret;    // whether each of them went as a secret
    QRect available;       // invalid: the whole screen
    QSize screen{1024, 768};
};
