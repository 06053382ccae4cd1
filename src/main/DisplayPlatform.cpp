/*
 * Reads the display variables and Qt's arguments into flags, then chooses a platform in a fixed
 * order: a user-named platform first, then X11, then Wayland, else none. With both DISPLAY and
 * WAYLAND_DISPLAY set, the choice is Xcb.
 */
#include "main/DisplayPlatform.h"

DisplayEnvironment DisplayEnvironment::current(const QStringList& qtArguments)
{
    DisplayEnvironment environment;
    // Only an argument exactly equal to -platform counts, not one that merely starts with it.
    environment.platformNamed =
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qtArguments.contains(QStringLiteral("-platform"));
    environment.x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    environment.wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return environment;
}

DisplayPlatform chooseDisplayPlatform(const DisplayEnvironment& environment)
{
    if (environment.platformNamed)
        return DisplayPlatform::QtChoice;
    if (environment.x11)
        return DisplayPlatform::Xcb;
    if (environment.wayland)
        return DisplayPlatform::Wayland;
    return DisplayPlatform::NoDesktop;
}

QByteArray platformOption(DisplayPlatform platform)
{
    switch (platform) {
    case DisplayPlatform::Xcb:
        return QByteArrayLiteral("xcb");
    case DisplayPlatform::Wayland:
        return QByteArrayLiteral("wayland");
    case DisplayPlatform::QtChoice:
    case DisplayPlatform::NoDesktop:
        break;
    }
    return {};
}
