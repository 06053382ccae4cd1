#pragma once

// A composition an input method still has open when a picture button runs
// (the buttons take no focus, so nothing else ends it) goes into its box
// first. The input method is asked to commit it; one that drops it instead
// (fcitx5 resets its input context) leaves it to be committed as the box
// shows it.
namespace OpenComposition {

// Starts following what the input method shows in each box; once, before
// anything is typed (a picture button does it when it is made).
void follow();
// Commits the composition open in the focused box, if any.
void commit();

} // namespace OpenComposition
