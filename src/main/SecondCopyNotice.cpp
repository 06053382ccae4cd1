/*
 * A small notice window kept on top at a random spot near the screen's top-left corner; a press on
 * it hides it, then runs the callback given at construction.
 */
#include "main/SecondCopyNotice.h"

#include "core/RandomSource.h"
#include "core/ui/CopyConfirmPopup.h"
#include "core/ui/Skin.h"
#include "core/ui/WindowOps.h"

#include <cmath>

SecondCopyNotice::SecondCopyNotice(std::function<void()> endProgram)
    : KitWindow(QStringLiteral("zStop"), {false, false}), m_endProgram(std::move(endProgram))
{
    setWindowTitle(QStringLiteral("程序已在运行"));
    setSkin(QStringLiteral("notice"));
    keepOnTop(this);
    // A random place between 100 and 200 pixels from the screen's top-left corner.
    RandomReseed();
    const double r1 = RandomNext();
    const double r2 = RandomNext();
    setGeometry(static_cast<int>(100 + 100 * r1), static_cast<int>(100 + 100 * r2), 180, 66);
}

void SecondCopyNotice::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    hide();
    // An empty callback is skipped, so a press then only hides the notice.
    if (m_endProgram)
        m_endProgram();
}
