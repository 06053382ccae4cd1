#pragma once

#include <QSize>
#include <QString>

// The places where the windows touch the desktop: opening an address, the
// clipboard and the screen size. Tests install their own to record what the
// program hands out instead of starting a browser.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // Asks the desktop to open the address with its "open" action; the result is ignored.
    virtual void openUrl(const QString& address);
    // Clears the clipboard and puts the text on it.
    virtual void setClipboardText(const QString& text);
    // The screen's size in (logical) pixels.
    virtual QSize screenSize() const;

    static Desktop& current();
    // Replaces the desktop; nullptr restores the real one. Not owned.
    static void install(Desktop* desktop);
};
