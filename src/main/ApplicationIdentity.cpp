#include "main/ApplicationIdentity.h"

#include "MorrowleafVersion.h"
#include "core/ui/Skin.h"

#include <QApplication>
#include <QIcon>
#include <QResource>

namespace ApplicationIdentity {

namespace {

// On an unscaled screen the sizes X11 asks of every window's icon, as the
// build rendered them, so that no window draws the SVG four times when it is
// made; elsewhere the SVG, drawn at what the screen needs.
QIcon programIcon()
{
    QIcon icon;
    if (qApp->devicePixelRatio() == 1.0) {
        for (const int size : {16, 32, 64, 128}) {
            const QResource rendered(QStringLiteral(":/icon-pixels/morrowleaf-%1.pixels").arg(size));
            const QImage image = Skin::readPixels(rendered.isValid() ? rendered.uncompressedData() : QByteArray());
            if (image.isNull())
                return QIcon(QStringLiteral(":/icons/morrowleaf.svg"));
            icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
    }
    return QIcon(QStringLiteral(":/icons/morrowleaf.svg"));
}

} // namespace

void apply()
{
    QApplication::setApplicationName(QStringLiteral("morrowleaf"));
    QApplication::setApplicationVersion(QString::fromLatin1(MorrowleafVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("morrowleaf"));
    QApplication::setWindowIcon(programIcon());
}

} // namespace ApplicationIdentity
