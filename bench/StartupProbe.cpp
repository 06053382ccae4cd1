// Morrowleaf's start-up without the splash's deliberate 550 ms: the main
// window's load (every window created, the data files created or loaded, the
// first title and article generated), then the start-up timer's eleven ticks
// driven at once, the main window shown, and quit. Prints the milliseconds
// from main() to the main window shown.
//   bench/startup_probe DATA_DIR
#include "core/ui/ControlStyle.h"
#include "main/ApplicationIdentity.h"
#include "main/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    ApplicationIdentity::apply();
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe DATA_DIR\n");
        return 2;
    }
    ControlStyle::installFontSubstitutes();
    MainWindow::StartOptions options;
    options.dataDir = QString::fromLocal8Bit(argv[1]);
    options.endProgram = [] {};
    auto* main = new MainWindow(options);
    for (int tick = 0; tick < 11; ++tick)
        main->startupTick();
    QApplication::processEvents();
    std::printf("%.2f\n", clock.nsecsElapsed() / 1e6);
    return main->isVisible() ? 0 : 1;
}
