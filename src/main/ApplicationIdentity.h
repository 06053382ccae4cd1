#pragma once

// What the desktop knows the program by, set once right after QApplication
// starts: the application name, which is the class of every window's WM_CLASS
// under X11; the desktop file name, which is the app id under Wayland (both
// match morrowleaf.desktop, so the desktop puts the windows under the menu
// entry and its icon); the version; and the icon of every window.
namespace ApplicationIdentity {

void apply();

} // namespace ApplicationIdentity
