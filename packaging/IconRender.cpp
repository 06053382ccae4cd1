// Renders the program's SVG icon into the PNG sizes of the hicolor icon
// theme at build time, with the same SVG renderer that draws the windows.
// Usage: morrowleaf_icon_render ICON.svg OUT_DIR SIZE...
// writes OUT_DIR/SIZExSIZE/morrowleaf.png for each SIZE.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char** argv)
{
    QTextStream err(stderr);
    if (argc < 4) {
        err << "usage: morrowleaf_icon_render ICON.svg OUT_DIR SIZE..." << Qt::endl;
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        err << "cannot read " << argv[1] << Qt::endl;
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > 4096) {
            err << "bad size " << argv[i] << Qt::endl;
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(0, 0, size, size));
        }
        const QString dir = QStringLiteral("%1x%1").arg(size);
        if (!out.mkpath(dir) || !image.save(out.filePath(dir + QStringLiteral("/morrowleaf.png")), "PNG")) {
            err << "cannot write " << out.filePath(dir) << Qt::endl;
            return 1;
        }
    }
    return 0;
}
