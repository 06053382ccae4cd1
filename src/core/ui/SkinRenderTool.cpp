// Renders the windows' SVG pictures once, at build time, as the program would
// on an unscaled screen (the same renderer, the same faces for the captions),
// so that start-up only has to unpack the pixels (see Skin::writePixels).
//   morrowleaf_skin_render OUTPUT_DIR PICTURE.svg...
#include "core/ui/ControlStyle.h"
#include "core/ui/Skin.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: morrowleaf_skin_render OUTPUT_DIR PICTURE.svg...\n");
        return 2;
    }
    ControlStyle::installFontSubstitutes();
    const QString output = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const QString svg = QString::fromLocal8Bit(argv[i]);
        const QImage image = Skin::render(svg, 1.0);
        const QString pixels =
            QDir(output).filePath(QFileInfo(svg).completeBaseName() + QStringLiteral(".pixels"));
        if (image.isNull() || !Skin::writePixels(image, pixels)) {
            std::fprintf(stderr, "cannot render %s into %s\n", argv[i], qPrintable(pixels));
            return 1;
        }
    }
    return 0;
}
