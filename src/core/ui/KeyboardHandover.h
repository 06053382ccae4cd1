#pragma once

class QWidget;

// The keyboard goes where the user's work went. A window a command opens (an
// editor, a helper window, the tag list) takes it: raised and activated, its
// first box, or else its first command, focused, so that what the user types
// next, and what a screen reader says next, is about that window. When that
// window hides while it has the keyboard (its save, its exit, Escape, the
// window manager's close), the window of the command that opened it is
// activated again and the command has the focus once more.
//
// Activation is asked of the window system (Qt asks the window manager,
// or, without one, sets the X input focus itself); the focus follows as
// soon as the window is active. A focus the keyboard brought shows as the
// keyboard's (a command lit, the window's focus mark); one the mouse brought
// shows nothing new.
namespace KeyboardHandover {

// Gives the keyboard to `window` with `control` focused; when `control` is
// null, its first box, else its first command.
void enter(QWidget* window, QWidget* control = nullptr);

// `opened` (a window, or a part of one such as a list) was opened by
// `command`: the next time it hides with the keyboard in it, the keyboard
// goes back to `command`, unless another window took it meanwhile.
void returnOnHide(QWidget* opened, QWidget* command);

// The first control of `window` that Tab reaches and that is a box, else the
// first that Tab reaches at all (null when there is none).
QWidget* firstControl(QWidget* window);

// Starts watching the user's presses (once the application exists, before
// the first window); more calls change nothing.
void watchInput();
// Whether the user's last press was a key rather than a mouse button.
bool keyboardInUse();

} // namespace KeyboardHandover
