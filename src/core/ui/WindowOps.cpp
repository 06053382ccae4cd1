#include "core/ui/WindowOps.h"

#include "core/ui/Desktop.h"

#include <QString>
#include <QWidget>
#include <algorithm>

void keepOnTop(QWidget* window)
{
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing flags hides a shown window; put it back where it was.
    if (visible)
        window->show();
}

void openInBrowser(const QString& path)
{
    Desktop::current().openUrl(path);
}

void centerWindow(QWidget* window, int width, int height)
{
    const QSize screen = Desktop::current().screenSize();
    const double left = screen.width() / 2.0 - width / 2.0;
    const double top = screen.height() / 2.0 - height / 2.0;
    placeWindow(window, static_cast<int>(left), static_cast<int>(top), width, height);
}

void placeWindow(QWidget* window, int left, int top, int width, int height)
{
    // The top-left corner stays inside the available area, and the rest too
    // as far as the window fits; a window larger than the area keeps its
    // top-left corner (and with it its title and buttons) on the screen.
    const QRect area = Desktop::current().availableArea();
    left = std::max(area.left(), std::min(left, area.left() + area.width() - width));
    top = std::max(area.top(), std::min(top, area.top() + area.height() - height));
    window->setGeometry(left, top, width, height);
}
