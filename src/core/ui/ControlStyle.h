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
// Where the box is lower than a line of its font, the line is placed so
// that the letters' descenders (g, j, p, q, y) show whole and Chinese keeps
// its height (fitLine), now and whenever the box is resized or shown.
void plainBox(QLineEdit* box, const QFont& font, const QColor& text, const QColor& background);
void plainMemo(QPlainTextEdit* box, const QFont& font, const QColor& text, const QColor& background);
// A label with a transparent (or opaque) background.
void plainLabel(QLabel* label, const QFont& font, const QColor& text, const QColor& background = QColor());
// A label that shows one line (a row's value, a caption) and is lower than
// a line of its font has its line placed as a one-line box has (it paints
// it so itself), from its start when it does not fit.
void keepLineFitted(QLabel* label);
// Places the line of a box lower than a line of its font: the Chinese and
// the descenders centred in it, and where both cannot fit, the descenders
// whole. A box tall enough is left as it is.
void fitLine(QLineEdit* box);

// Puts a text the program gives into a one-line box, shown from its start
// (Qt would show a long one scrolled to its end, where the cursor goes).
void showText(QLineEdit* box, const QString& text);
// Whether the box or label shows its text only in part.
bool isCut(const QLineEdit* box);
bool isCut(const QLabel* label);
// Aligns a one-line label's text as `whole` asks while it fits, and from its
// start (left) when it is cut, so that a long value shows its beginning.
void alignValue(QLabel* label, Qt::Alignment whole);
// A tooltip that shows `text` whole and as it is: long texts wrap, nothing
// is taken for markup.
QString wholeTextTip(const QString& text);

} // namespace ControlStyle
