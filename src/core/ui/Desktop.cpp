#include "core/ui/Desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QUrl>

namespace {

Desktop* installed = nullptr;

} // namespace

void Desktop::openUrl(const QString& address)
{
#ifndef Q_OS_WIN
    // The address exactly as built (a search address keeps every %XX the
    // encoder wrote), as one argument and never through a shell. Addresses
    // reaching here start with their scheme, so none reads as an option.
    if (!address.startsWith(QLatin1Char('-'))
        && QProcess::startDetached(QStringLiteral("xdg-open"), {address}))
        return;
#endif
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

void Desktop::setClipboardText(const QString& text, Clip kind)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (kind == Clip::Plain) {
        clipboard->setText(text);
        return;
    }
    // The plain text as always, plus the hint KDE's and other clipboard
    // managers honour: a secret is not kept in their history.
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    clipboard->setMimeData(data);
}

QSize Desktop::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

QRect Desktop::availableArea() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), screenSize());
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
