#include "core/ui/Skin.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QtDebug>
#include <cmath>

namespace Skin {

QPixmap picture(const QString& name)
{
    const QString path = QStringLiteral(":/skins/%1.svg").arg(name);
    QSvgRenderer renderer(path);
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    if (!renderer.isValid()) {
        qWarning("Morrowleaf: skin picture %s is missing", qPrintable(path));
        QPixmap grey(QSize(16, 16));
        grey.fill(QColor(0xD0, 0xD0, 0xD0));
        return grey;
    }
    const QSize logical = renderer.defaultSize();
    QPixmap pixmap(QSize(static_cast<int>(std::ceil(logical.width() * ratio)),
                         static_cast<int>(std::ceil(logical.height() * ratio))));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    p.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QPixmap lit(const QPixmap& face, const QRect& rect)
{
    const qreal ratio = face.isNull() ? 1.0 : face.devicePixelRatio();
    const QRect device(static_cast<int>(std::floor(rect.x() * ratio)), static_cast<int>(std::floor(rect.y() * ratio)),
                       static_cast<int>(std::ceil(rect.width() * ratio)), static_cast<int>(std::ceil(rect.height() * ratio)));
    QPixmap light(device.size());
    light.fill(Qt::transparent);
    QPainter p(&light);
    if (!face.isNull())
        p.drawPixmap(QPoint(0, 0), face, device);
    // Brighten the face and ring it with a one-pixel light frame.
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    p.fillRect(light.rect(), QColor(0x50, 0x50, 0x40));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(QColor(0xFF, 0xF4, 0xC0), ratio));
    p.drawRect(QRectF(light.rect()).adjusted(ratio / 2, ratio / 2, -ratio / 2, -ratio / 2));
    p.end();
    light.setDevicePixelRatio(ratio);
    return light;
}

} // namespace Skin
