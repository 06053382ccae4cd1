#include "core/ui/Desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace {

Desktop* installed = nullptr;

QString notOpened()
{
    return QStringLiteral("没有找到可以打开它的程序");
}

#ifndef Q_OS_WIN
// xdg-open hands the address over within moments; a failure told later is
// that of a browser it ran and waited for, which did open the address.
constexpr qint64 HandOverMs = 10000;

// xdg-open's exit codes in words, with the last line it wrote, its own reason.
QString xdgOpenFailure(int code, const QByteArray& told)
{
    QString reason;
    switch (code) {
    case 3:
        reason = QStringLiteral("没有找到可以打开网址的浏览器");
        break;
    case 4:
        reason = QStringLiteral("浏览器没能打开它");
        break;
    default:
        reason = QStringLiteral("xdg-open 以代码 %1 结束").arg(code);
        break;
    }
    const QList<QByteArray> lines = told.trimmed().split('\n');
    const QString last = QString::fromLocal8Bit(lines.last().trimmed());
    return last.isEmpty() ? reason : reason + QStringLiteral("（%1）").arg(last);
}

// Runs xdg-open on the address. What it writes goes to a file of its own
// that has no name (a browser it starts in its place may write there as
// long as it likes, and nothing is left behind); its exit tells whether the
// address was handed over.
bool startXdgOpen(const QString& address, const Desktop::OpenFailed& failed)
{
    auto told = std::make_shared<QTemporaryFile>();
    if (!told->open())
        return false;
    auto* process = new QProcess;
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({address});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(told->fileName());
    auto clock = std::make_shared<QElapsedTimer>();
    QObject::connect(process, &QProcess::finished, process,
                     [process, told, clock, failed](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if ((status == QProcess::NormalExit && code == 0) || clock->elapsed() > HandOverMs)
                             return;
                         (void)told->seek(std::max<qint64>(0, told->size() - 4096));
                         if (failed)
                             failed(status == QProcess::NormalExit ? xdgOpenFailure(code, told->readAll())
                                                                   : QStringLiteral("xdg-open 意外中止"));
                     });
    clock->start();
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    // Gone from the directory; the file lives on for the program and xdg-open.
    told->setAutoRemove(false);
    QFile::remove(told->fileName());
    return true;
}
#endif

} // namespace

void Desktop::openUrl(const QString& address, OpenFailed failed)
{
#ifndef Q_OS_WIN
    // The address exactly as built (a search address keeps every %XX the
    // encoder wrote), as one argument and never through a shell. Addresses
    // reaching here start with their scheme, so none reads as an option.
    if (!address.startsWith(QLatin1Char('-')) && startXdgOpen(address, failed))
        return;
#endif
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(address)) && failed)
        failed(notOpened());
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
