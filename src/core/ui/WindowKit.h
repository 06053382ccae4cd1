#pragma once

#include "core/ui/CopyConfirmPopup.h"
#include "core/ui/WindowOps.h"

class KitWindow;

// Window operations shared by every window: those of any window (WindowOps.h),
// the copy confirmation (CopyConfirmPopup.h), and these of the skinned windows.

// Back colour #FF00FF, and every magenta pixel of the window see-through.
void ColorKey(KitWindow* window);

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
