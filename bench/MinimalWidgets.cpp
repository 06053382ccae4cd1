// The yardstick for start-up: a plain Qt Widgets program that opens one
// window and quits. Prints the milliseconds from main() to the window shown.
// With --chinese the window shows one line of Chinese text in 宋体, which
// tells how much of a start-up goes to finding and loading the CJK fonts.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(426, 287);
    if (argc > 1 && std::strcmp(argv[1], "--chinese") == 0) {
        QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("WenQuanYi Bitmap Song"));
        auto* label = new QLabel(QStringLiteral("示列：丽江阳光客栈欢迎您的光临"), &window);
        label->setFont(QFont(QStringLiteral("宋体"), 9));
        label->move(10, 10);
    }
    window.show();
    QApplication::processEvents();
    std::printf("%.2f\n", clock.nsecsElapsed() / 1e6);
    return 0;
}
