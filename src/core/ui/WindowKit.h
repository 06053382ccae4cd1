#pragma once

class QString;
class QWidget;
class KitWindow;

// Window operations shared by every window.

// Above all windows that are not always on top, without moving or resizing it.
void SetTopmost(QWidget* window);
// Back colour #FF00FF, and every magenta pixel of the window see-through.
void ColorKey(KitWindow* window);
// Hands an address to the desktop's "open" action; the result is ignored.
void OpenUrl(const QString& path);
// Sizes the window and centres it on the screen.
void CenterForm(QWidget* window, int width, int height);

// The help picture slide: ten ticks of the window's TimHlp, in (HelpMode 1)
// from above or out (HelpMode 2) upwards.
void HelpToggle(KitWindow* window);
void HelpClose(KitWindow* window);
void HelpStep(KitWindow* window);
// One tick of the blinking lamp.
void DengBlink(KitWindow* window);

// Animation state shared by all windows: one help slide and one lamp phase at a time.
extern int HelpTick;
extern int HelpMode;
extern double HelpHeight;
extern int LampHidden;
