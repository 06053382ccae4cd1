// Renders the windows' SVG pictures once, at build time, as the program would
// on an unscaled screen (the same renderer, the same faces for the captions),
// so that start-up only has to unpack the pixels (see Skin::writePixels).
//   morrowleaf_skin_render OUTPUT_DIR PICTURE.svg...
//   morrowleaf_skin_render --icon OUTPUT_DIR ICON.svg SIZE...   (NAME-SIZE.pixels, square)
#include "core/ui/ControlStyle.h"
#include "core/ui/Skin.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const bool icon = argc > 1 && std::strcmp(argv[1], "--icon") == 0;
    const int first = icon ? 2 : 1;
    if (argc < first + 2 || (icon && argc < first + 3)) {
        std::fprintf(stderr, "usage: morrowleaf_skin_render OUTPUT_DIR PICTURE.svg...\n"
                             "       morrowleaf_skin_render --icon OUTPUT_DIR ICON.svg SIZE...\n");
        return 2;
    }
    ControlStyle::installFontSubstitutes();
    const QDir output(QString::fromLocal8Bit(argv[first]));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[first]);
        return 1;
    }
    const auto write = [](const QImage& image, const QString& pixels, const char* source) {
        if (!image.isNull() && Skin::writePixels(image, pixels))
            return true;
        std::fprintf(stderr, "cannot render %s into %s\n", source, qPrintable(pixels));
        return false;
    };
    if (icon) {
        const QString svg = QString::fromLocal8Bit(argv[first + 1]);
        const QSize logical = QSvgRenderer(svg).defaultSize();
        for (int i = first + 2; i < argc; ++i) {
            const int size = std::atoi(argv[i]);
            if (size < 1 || size > 1024 || logical.isEmpty()) {
                std::fprintf(stderr, "cannot render %s at %s pixels\n", argv[first + 1], argv[i]);
                return 2;
            }
            const QString name = QStringLiteral("%1-%2.pixels").arg(QFileInfo(svg).completeBaseName()).arg(size);
            if (!write(Skin::render(svg, qreal(size) / logical.width()), output.filePath(name), argv[first + 1]))
                return 1;
        }
        return 0;
    }
    for (int i = first + 1; i < argc; ++i) {
        const QString svg = QString::fromLocal8Bit(argv[i]);
        if (!write(Skin::render(svg, 1.0), output.filePath(QFileInfo(svg).completeBaseName() + QStringLiteral(".pixels")),
                   argv[i]))
            return 1;
    }
    return 0;
}
