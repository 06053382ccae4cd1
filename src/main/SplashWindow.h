#pragma once

#include "core/ui/KitWindow.h"

// Start-up variables: the splash width, taken when the splash loads, and the
// number of start-up timer ticks so far.
extern int SplashWidth;
extern int StartupTick;

// The splash shown while the program starts: a picture over a progress track
// `JD_B` in which the bar `JD_Move` slides in from the left.
class SplashWindow : public KitWindow
{
public:
    SplashWindow();
    ~SplashWindow() override;

    PictureBox* JD_B;
    PictureBox* JD_Move;

    void commandPressed(int) override {}
};
