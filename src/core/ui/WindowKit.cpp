#include "core/ui/WindowKit.h"

#include "core/ui/Desktop.h"
#include "core/ui/KitWindow.h"

#include <QString>

int HelpTick = 0;
int HelpMode = 0;
double HelpHeight = 0;
int LampHidden = 0;

void SetTopmost(QWidget* window)
{
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing flags hides a shown window; put it back where it was.
    if (visible)
        window->show();
}

void ColorKey(KitWindow* window)
{
    window->setBackColor(QColor(0xFF, 0x00, 0xFF));
    window->setColorKeyed(true);
}

void OpenUrl(const QString& path)
{
    Desktop::current().openUrl(path);
}

void CenterForm(QWidget* window, int width, int height)
{
    const QSize screen = Desktop::current().screenSize();
    const double left = screen.width() / 2.0 - width / 2.0;
    const double top = screen.height() / 2.0 - height / 2.0;
    window->setGeometry(static_cast<int>(left), static_cast<int>(top), width, height);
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
        const double step = HelpMode == 1 ? HelpHeight / 10 : -HelpHeight / 10;
        moveF(picture, leftF(picture), topF(picture) + step);
    }
    ++HelpTick;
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
