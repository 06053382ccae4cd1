#pragma once

class QWidget;

// One press is one action. Nothing in the windows has a meaning of its own
// for a double click, so its second press presses nothing a second time: a
// command is not run again (a window it showed is not hidden again), a box
// does not copy twice, the window's background does not start a drag, and
// the release that ends the second press completes no click. A second press
// that lands on another window than the first (one that the first press
// opened under the pointer) is dropped whole, before it can even move the
// focus there. Only the controls that have a double click of their own keep
// it: a box being typed in (it selects a word) and a scroll bar (it steps
// again). What counts as a double click is the desktop's own setting
// (QStyleHints::mouseDoubleClickInterval), as Qt applies it.
namespace DoubleClickGuard {

// Starts guarding the application's windows; once, before any is shown (a
// kit window does it when it is made).
void install();

// Whether a double click on `control` is the control's own: typing boxes and scroll bars.
bool takesDoubleClicks(const QWidget* control);

} // namespace DoubleClickGuard
