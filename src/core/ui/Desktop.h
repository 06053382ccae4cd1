#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

// The places where the windows touch the desktop: opening an address, the
// clipboard and the screen size. Tests install their own to record what the
// program hands out instead of starting a browser.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // Why an address could not be opened, in words the user reads, with the
    // opening tool's own message where it gave one.
    using OpenFailed = std::function<void(const QString& reason)>;
    // Asks the desktop to open the address with its "open" action. When that
    // fails, now or once the desktop has tried, `failed` is told why.
    virtual void openUrl(const QString& address, OpenFailed failed);
    // Clears the clipboard and puts the text on it. A secret (a password)
    // carries the hint that tells clipboard managers not to keep it.
    enum class Clip
    {
        Plain,
        Secret
    };
    virtual void setClipboardText(const QString& text, Clip kind = Clip::Plain);
    // The screen's size in (logical) pixels.
    virtual QSize screenSize() const;
    // The part of the screen that windows may take (without panels and docks).
    virtual QRect availableArea() const;

    static Desktop& current();
    // Replaces the desktop; nullptr restores the real one. Not owned.
    static void install(Desktop* desktop);
};
