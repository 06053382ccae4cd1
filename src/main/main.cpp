#include "core/ui/ControlStyle.h"
#include "core/ui/InstanceLock.h"
#include "main/ApplicationIdentity.h"
#include "main/DisplayPlatform.h"
#include "main/MainWindow.h"
#include "main/ProgramArguments.h"

#include <QApplication>
#include <QTextStream>
#include <csignal>
#include <cstdlib>
#include <vector>

namespace {

int fail(const QString& message, int code)
{
    QTextStream(stderr) << QStringLiteral("morrowleaf：") << message << Qt::endl;
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGXFSZ, SIG_IGN); // a file size limit fails the save with "文件太大"
    // Our own options are checked before Qt starts, so that a wrong one is
    // told plainly even where no display is available.
    const ProgramArguments early = ProgramArguments::parse(argc, argv);
    if (!early.error.isEmpty())
        return fail(early.error, 2);
    if (early.request != ProgramArguments::Request::Run) {
        QTextStream out(stdout);
        if (early.request == ProgramArguments::Request::Help)
            out << ProgramArguments::usage();
        else
            out << ProgramArguments::versionLine() << '\n';
        out.flush();
        return out.status() == QTextStream::Ok ? 0 : 1;
    }
    // Qt reads its own options from these, with the window system we choose
    // added; it keeps pointers to them while it runs.
    std::vector<char*> qtArgv(argv, argv + argc);
    QByteArray platformFlag("-platform");
    QByteArray platform;
#ifdef Q_OS_LINUX
    const DisplayPlatform choice = chooseDisplayPlatform(DisplayEnvironment::current(early.forQt));
    if (choice == DisplayPlatform::NoDesktop)
        return fail(
            QStringLiteral("找不到图形桌面（DISPLAY 和 WAYLAND_DISPLAY 都没有设置），请在桌面环境中运行"), 1);
    platform = platformOption(choice);
    if (!platform.isEmpty()) {
        qtArgv.push_back(platformFlag.data());
        qtArgv.push_back(platform.data());
    }
#endif
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtArgv.size()) - 1;

    QApplication app(qtArgc, qtArgv.data());
    ApplicationIdentity::apply();
    QApplication::setQuitOnLastWindowClosed(false);
    // Whatever Qt did not take as its own is unknown to us as well.
    const ProgramArguments args = ProgramArguments::parse(QApplication::arguments().mid(1));
    if (!args.forQt.isEmpty())
        return fail(ProgramArguments::unknownArgument(args.forQt.first()), 2);

    ControlStyle::installFontSubstitutes();
    InstanceLock lock;
    if (!lock.problem().isEmpty())
        return fail(lock.problem(), 1);
    MainWindow::StartOptions options;
    options.dataDir = args.dataDir;
    options.isOnlyCopy = [&lock] { return lock.acquire(); };
    new MainWindow(options);
    return QApplication::exec();
}
