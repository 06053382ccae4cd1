#pragma once

#include <functional>

class QString;
class QWidget;

// Window operations that any window may use.

// Above all windows that are not always on top, without moving or resizing it.
void keepOnTop(QWidget* window);
// Out of the task bar and the pager, on X11 (a window manager reads the
// state when the window maps, so call it before every show). Elsewhere nothing.
void keepOffTaskBar(QWidget* window);
// Whether windows here can be see-through only by drawing transparent pixels
// (a Wayland session): the compositor shows no key colour and no window shape.
bool seeThroughIsDrawn();
// Whether only the window system can move a window (a Wayland session):
// a window asks it to, rather than moving itself.
bool compositorMovesWindows();
// Hands an address to the desktop's "open" action. When it cannot be
// opened, `tell` gets the message for the window's message panel, naming
// the address and the reason (possibly after this returned: the window
// checks that it is still there).
void openInBrowser(const QString& address, const std::function<void(const QString& message)>& tell);
// Sizes the window and centres it on the screen.
void centerWindow(QWidget* window, int width, int height);
// Sizes the window and moves it to left, top, or as near as keeps it inside
// the screen's available area: a window placed beside another one must not
// land off a small screen.
void placeWindow(QWidget* window, int left, int top, int width, int height);
