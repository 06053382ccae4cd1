#include "core/ui/Skin.h"

#include <QFile>
#include <QGuiApplication>
#include <QResource>
#include <QSaveFile>
#include <QtEndian>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QSvgRenderer>
#include <QtDebug>
#include <cmath>

namespace Skin {

namespace {

// The see-through key colour #FF00FF, with the tolerance of the window mask.
bool isKeyColor(QRgb c)
{
    return qRed(c) >= 240 && qGreen(c) <= 24 && qBlue(c) >= 240;
}

constexpr char PixelsMagic[4] = {'M', 'L', 'P', 'X'};
constexpr qsizetype PixelsHeader = 12;
// Larger than any window, so that a damaged size cannot ask for gigabytes.
constexpr quint32 PixelsMaxSide = 8192;

} // namespace

QImage render(const QString& path, qreal ratio)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QImage();
    const QSize logical = renderer.defaultSize();
    QImage image(QSize(static_cast<int>(std::ceil(logical.width() * ratio)),
                       static_cast<int>(std::ceil(logical.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Exactly ratio x logical, so edges on whole window pixels stay on whole
    // screen pixels; a half row left over at the bottom stays transparent.
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(logical) * ratio));
    p.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

bool writePixels(const QImage& image, const QString& path)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray header(PixelsMagic, sizeof PixelsMagic);
    header.resize(PixelsHeader);
    qToLittleEndian<quint32>(quint32(pixels.width()), header.data() + 4);
    qToLittleEndian<quint32>(quint32(pixels.height()), header.data() + 8);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size())
        return false;
    const qsizetype row = qsizetype(pixels.width()) * 4;
    for (int y = 0; y < pixels.height(); ++y)
        if (file.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), row) != row)
            return false;
    return file.commit();
}

QImage readPixels(const QByteArray& bytes)
{
    if (bytes.size() < PixelsHeader || !bytes.startsWith(QByteArrayView(PixelsMagic, sizeof PixelsMagic)))
        return QImage();
    const quint32 width = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const quint32 height = qFromLittleEndian<quint32>(bytes.constData() + 8);
    if (width == 0 || height == 0 || width > PixelsMaxSide || height > PixelsMaxSide ||
        bytes.size() != PixelsHeader + qsizetype(width) * height * 4)
        return QImage();
    // The image keeps its own reference to the bytes for as long as it, or a
    // pixmap made from it, shows them; pixels not on a word boundary (a
    // resource stored unpacked may lie anywhere) are copied to one first.
    const bool aligned = quintptr(bytes.constData() + PixelsHeader) % alignof(quint32) == 0;
    auto* kept = new QByteArray(aligned ? bytes : QByteArray(bytes.constData(), bytes.size()));
    return QImage(
        reinterpret_cast<const uchar*>(kept->constData() + PixelsHeader), int(width), int(height),
        qsizetype(width) * 4, QImage::Format_ARGB32_Premultiplied,
        [](void* info) { delete static_cast<QByteArray*>(info); }, kept);
}

QPixmap picture(const QString& name)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // On an unscaled screen the picture the build rendered: no SVG to parse,
    // no face to load for the captions and nothing to decode at start-up.
    if (ratio == 1.0) {
        const QResource rendered(QStringLiteral(":/skin-pixels/%1.pixels").arg(name));
        const QByteArray bytes = rendered.isValid() ? rendered.uncompressedData() : QByteArray();
        if (const QImage image = readPixels(bytes); !image.isNull())
            return QPixmap::fromImage(image);
    }
    const QString path = QStringLiteral(":/skins/%1.svg").arg(name);
    const QImage image = render(path, ratio);
    if (image.isNull()) {
        qWarning("Morrowleaf: skin picture %s is missing", qPrintable(path));
        QPixmap grey(QSize(16, 16));
        grey.fill(QColor(0xD0, 0xD0, 0xD0));
        return grey;
    }
    return QPixmap::fromImage(image);
}

QPixmap lit(const QPixmap& face, const QRect& rect)
{
    const qreal ratio = face.isNull() ? 1.0 : face.devicePixelRatio();
    const QRect device(static_cast<int>(std::floor(rect.x() * ratio)),
                       static_cast<int>(std::floor(rect.y() * ratio)),
                       static_cast<int>(std::ceil(rect.width() * ratio)),
                       static_cast<int>(std::ceil(rect.height() * ratio)));
    QImage light(device.size(), QImage::Format_ARGB32);
    light.fill(Qt::transparent);
    if (!face.isNull())
        light = face.toImage().convertToFormat(QImage::Format_ARGB32).copy(device);
    light.setDevicePixelRatio(1.0);
    // Brighten the face with a warm touch; dark captions stay dark enough to
    // read. Key-colour pixels (see-through) and empty ones are left alone, so
    // the highlight of a tab keeps the shape of the tab.
    const int w = light.width();
    const int h = light.height();
    QList<bool> inside(qsizetype(w) * h, false);
    qint64 litCount = 0;
    qint64 litGray = 0;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(light.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            if (qAlpha(c) == 0 || isKeyColor(c))
                continue;
            inside[qsizetype(y) * w + x] = true;
            ++litCount;
            litGray += qGray(c);
            line[x] = qRgba(qMin(255, qRed(c) * 6 / 5 + 22), qMin(255, qGreen(c) * 6 / 5 + 18),
                            qMin(255, qBlue(c) * 6 / 5 + 8), qAlpha(c));
        }
    }
    // A warm frame along the outline of what was lit, one window pixel thick
    // (a whole number of screen pixels, so that it stays sharp when scaled):
    // light gold on dark faces, deep amber on light ones, so it always shows.
    const int thick = qMax(1, qRound(ratio));
    const auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && inside[qsizetype(y) * w + x];
    };
    const bool lightFace = litCount > 0 && litGray / litCount > 150;
    const QRgb frame = lightFace ? qRgb(0xC2, 0x74, 0x0C) : qRgb(0xFF, 0xC8, 0x4A);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(light.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (!in(x, y))
                continue;
            bool edge = false;
            for (int d = 1; d <= thick && !edge; ++d)
                edge = !in(x - d, y) || !in(x + d, y) || !in(x, y - d) || !in(x, y + d);
            if (edge)
                line[x] = frame;
        }
    }
    QPixmap result = QPixmap::fromImage(light);
    result.setDevicePixelRatio(ratio);
    return result;
}

} // namespace Skin
