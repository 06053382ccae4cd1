#include "core/ui/ControlStyle.h"

#include <QFont>
#include <QGuiApplication>

// Kept apart from the controls so that the build's skin renderer maps the
// faces exactly as the program does.
namespace ControlStyle {

void installFontSubstitutes()
{
    // The bitmap Song face draws the windows' 12 to 16 pixel Chinese solid and
    // crisp, as a screen Song face should; the outline faces keep some strokes
    // half-covered at those sizes. A bitmap face is never scaled, though: on a
    // scaled screen its glyphs would stay 12 to 16 device pixels tall inside
    // places made for larger ones, so there an outline face comes first.
    const bool unscaled = qGuiApp == nullptr || qGuiApp->devicePixelRatio() <= 1.0;
    const QStringList hei = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                             QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei")};
    QStringList song;
    if (unscaled)
        song.append(QStringLiteral("WenQuanYi Bitmap Song"));
    song += {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC")};
    // Without a Song face a solid Hei face reads better than a faint one.
    song += hei;
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), song);
    QFont::insertSubstitutions(QStringLiteral("黑体"), hei);
    QFont::insertSubstitutions(QStringLiteral("SimHei"), hei);
}

} // namespace ControlStyle
