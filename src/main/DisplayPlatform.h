#pragma once

#include <QStringList>

// The window system the desktop program asks Qt for. Its windows place
// themselves, stay on top and cut their shapes out of a key colour: X11 gives
// them all of that, a Wayland compositor none of it. So on a Wayland desktop
// that also offers X11 (Xwayland, DISPLAY set) the program runs on X11; only
// where there is no X11 at all does it run as a Wayland client.
enum class DisplayPlatform
{
    QtChoice, // the user named one (QT_QPA_PLATFORM or -platform): Qt's to handle
    Xcb,
    Wayland,
    NoDesktop // neither X11 nor Wayland: nothing to show windows on
};

// What the choice depends on: variables that are set but empty count as unset,
// as they do for Qt.
struct DisplayEnvironment
{
    bool platformNamed = false; // QT_QPA_PLATFORM, or -platform among Qt's arguments
    bool x11 = false;           // DISPLAY
    bool wayland = false;       // WAYLAND_DISPLAY

    // This process's environment, with the arguments left for Qt.
    static DisplayEnvironment current(const QStringList& qtArguments);
};

DisplayPlatform chooseDisplayPlatform(const DisplayEnvironment& environment);

// The value of Qt's -platform option for a choice ("xcb", "wayland"); empty
// where the program adds no option.
QByteArray platformOption(DisplayPlatform platform);
