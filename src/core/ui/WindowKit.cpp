/*
 * Slides the skinned windows' help picture and blinks their lamp, keeping state in globals shared
 * by every window. HelpToggle or HelpClose sets the mode and starts TimHlp, whose ticks call
 * HelpStep to move the picture a tenth of its height each time.
 */
#include "core/ui/WindowKit.h"

#include "core/ui/FractionalPlace.h"
#include "core/ui/KitWindow.h"

int HelpTick = 0;
int HelpMode = 0;
double HelpHeight = 0;
int LampHidden = 0;

void ColorKey(KitWindow* window)
{
    window->applyColorKey();
}

void HelpToggle(KitWindow* window)
{
    HelpMode = window->PicHlp->isHidden() ? 1 : 2;
    HelpTick = 1;
    window->TimHlp->setEnabled(true);
}

void HelpClose(KitWindow* window)
{
    HelpTick = 1;
    HelpMode = 2;
    window->TimHlp->setEnabled(true);
}

void HelpStep(KitWindow* window)
{
    PictureBox* picture = window->PicHlp;
    if (HelpTick >= 1 && HelpTick <= 10) {
        if (HelpTick == 1) {
            HelpHeight = picture->height();
            moveF(picture, picture->x(), HelpMode == 1 ? -HelpHeight : 0.0);
            picture->show();
            picture->raise();
        }
        // For a 200-pixel picture, mode 1 goes from -200 to 0 and mode 2 from 0 to -200, in steps
        // of 20.
        const double step = HelpMode == 1 ? HelpHeight / 10 : -HelpHeight / 10;
        moveF(picture, leftF(picture), topF(picture) + step);
    }
    ++HelpTick;
    // After the tenth move the timer stops, and a slide out hides the picture only once it is
    // fully above.
    if (HelpTick > 10) {
        window->TimHlp->setEnabled(false);
        if (HelpMode == 2)
            picture->hide();
    }
}

void DengBlink(KitWindow* window)
{
    if (LampHidden != 0) {
        LampHidden = 0;
        window->Deng->show();
    } else {
        LampHidden = 1;
        window->Deng->hide();
    }
}
