#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

// The windows' pictures: SVG sources under assets/skins, compiled in as
// resources and rendered at the screen's pixel ratio so that they stay sharp
// when the desktop scales.
namespace Skin {

// The picture `name` (":/skins/<name>.svg") at its own size in window pixels.
// A missing picture yields a plain grey one and a warning, never a crash.
QPixmap picture(const QString& name);
// A lit copy of the part of `face` under `rect` (window pixels): the
// highlight shown while the mouse is over a command.
QPixmap lit(const QPixmap& face, const QRect& rect);

} // namespace Skin
