// The yardstick for start-up: a plain Qt Widgets program that opens one
// window and quits. Prints the milliseconds from main() to the window shown.
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(426, 287);
    window.show();
    QApplication::processEvents();
    std::printf("%.2f\n", clock.nsecsElapsed() / 1e6);
    return 0;
}
