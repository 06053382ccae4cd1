#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>

// The windows' pictures: SVG sources under assets/skins, compiled in as
// resources and rendered at the screen's pixel ratio so that they stay sharp
// when the desktop scales.
namespace Skin {

// The picture `name` (":/skins/<name>.svg") at its own size in window pixels.
// On an unscaled screen it comes as the build rendered it (":/skin-pixels/<name>.pixels").
// A missing picture yields a plain grey one and a warning, never a crash.
QPixmap picture(const QString& name);
// The SVG file at `path` rendered at `ratio` screen pixels per window pixel;
// a null image when it cannot be read.
QImage render(const QString& path, qreal ratio);
// The build's rendering of a picture as a pixels file: a small header (magic,
// width, height) and then the premultiplied ARGB rows exactly as the screen's
// pixmaps hold them, so that loading one is a copy, with no decoding.
// Written and read on the same machine, so the words keep its byte order.
bool writePixels(const QImage& image, const QString& path);
// The image a pixels file holds, sharing the bytes (no copy); a null image
// when the bytes are not one.
QImage readPixels(const QByteArray& bytes);
// A lit copy of the part of `face` under `rect` (window pixels): the
// highlight shown while the mouse is over a command.
QPixmap lit(const QPixmap& face, const QRect& rect);

} // namespace Skin
