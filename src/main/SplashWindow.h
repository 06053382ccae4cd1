#pragma once

#include "core/ui/KitWindow.h"

// The splash shown while the program starts: a picture over a progress track
// `JD_B` in which the bar `JD_Move` slides in from the left.
class SplashWindow : public KitWindow
{
public:
    SplashWindow();
    ~SplashWindow() override;

    PictureBox* JD_B;
    PictureBox* JD_Move;

    // The bar slides a tenth of the splash's width (as the splash measured it
    // when it loaded) further in.
    void advance();

    void commandPressed(int) override {}

private:
    int m_width;
};
