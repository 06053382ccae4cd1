#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Control settings shared by every window.
namespace ControlStyle {

// Maps "宋体" and "黑体" (and their Latin names) to installed CJK faces that
// draw the windows' sizes in full colour, once per program, after the
// application object exists (the choice depends on the screens' scaling) and
// before any window or picture is made.
void installFontSubstitutes();

// "宋体" and "黑体" at a size in points, laid out at 96 dots per inch so that
// text fits the pixel geometry of the windows whatever the screen reports.
QFont font(const QString& family, double points, bool bold = false);
void setColors(QWidget* control, const QColor& text, const QColor& background);
void setTextColor(QWidget* control, const QColor& text);
// A one-line box: no border, left-aligned, the given font and colours.
void plainBox(QLineEdit* box, const QFont& font, const QColor& text, const QColor& background);
void plainMemo(QPlainTextEdit* box, const QFont& font, const QColor& text, const QColor& background);
// A label with a transparent (or opaque) background.
void plainLabel(QLabel* label, const QFont& font, const QColor& text, const QColor& background = QColor());

} // namespace ControlStyle
