#pragma once

// Tells Qt's accessibility layer what the window kit's own controls are: a
// hot area is a push button whose press action runs it, a kit window is a
// window named by its title. Safe to call more than once.
void installAccessibleControls();
