#include "main/SplashWindow.h"

#include "core/ui/FractionalPlace.h"
#include "core/ui/WindowOps.h"

SplashWindow::SplashWindow() : KitWindow(QStringLiteral("zQD"), {false, false})
{
    setWindowTitle(QStringLiteral("Morrowleaf 正在启动"));
    setSkin(QStringLiteral("splash"));
    setBackColor(QColor(0xFF, 0xFF, 0xFF));
    JD_B = new PictureBox(this);
    JD_B->setObjectName(QStringLiteral("JD_B"));
    JD_B->setSkin(QStringLiteral("splash_track"));
    JD_Move = new PictureBox(JD_B);
    JD_Move->setObjectName(QStringLiteral("JD_Move"));
    JD_Move->setSkin(QStringLiteral("splash_bar"));

    // Load: centred at 238 x 205, on top, the track along the bottom edge and
    // the bar inside it shifted left by its whole width.
    centerWindow(this, 238, 205);
    keepOnTop(this);
    JD_B->setGeometry(0, height() - 5, width(), 5);
    JD_Move->setGeometry(-width(), 0, width(), 5);
    m_width = width();
}

void SplashWindow::advance()
{
    moveF(JD_Move, leftF(JD_Move) + m_width / 10.0, topF(JD_Move));
}

SplashWindow::~SplashWindow() = default;
