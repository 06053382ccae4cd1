#include "core/ui/Controls.h"
#include "core/ui/InstanceLock.h"
#include "main/bl.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("morrowleaf"));
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt's own options are gone from the list by now; ours is --data-dir.
    QString dataDir;
    const QStringList args = QApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QStringLiteral("--data-dir") && i + 1 < args.size() && !args[i + 1].isEmpty()) {
            dataDir = args[++i];
        } else if (arg.startsWith(QStringLiteral("--data-dir=")) && arg.size() > 11) {
            dataDir = arg.mid(11);
        } else {
            QTextStream(stderr) << QStringLiteral("morrowleaf：未知参数 “%1”（用法：morrowleaf [--data-dir 目录]）").arg(arg)
                                << Qt::endl;
            return 2;
        }
    }

    ControlStyle::installFontSubstitutes();
    InstanceLock lock;
    bl::StartOptions options;
    options.dataDir = dataDir;
    options.isOnlyCopy = [&lock] { return lock.acquire(); };
    new bl(options);
    return QApplication::exec();
}
