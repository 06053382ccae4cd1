#include "core/ui/Desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

namespace {

Desktop* installed = nullptr;

} // namespace

void Desktop::openUrl(const QString& address)
{
    // Handed to the desktop as an address, never through a shell.
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

void Desktop::setClipboardText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

QSize Desktop::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

Desktop& Desktop::current()
{
    static Desktop real;
    return installed ? *installed : real;
}

void Desktop::install(Desktop* desktop)
{
    installed = desktop;
}
