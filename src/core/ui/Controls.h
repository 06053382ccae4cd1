#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <type_traits>

// The controls the windows are built from, as thin layers over Qt widgets.
// Every control reports mouse press, release and move to plain callbacks,
// after the widget has handled the event itself (a list box has moved its
// selection by the time onDown runs). A press that a callback handles stays
// with the control; one nobody handles goes on to the window beneath, where
// it starts a drag.
template <class Base> class Mouse : public Base
{
public:
    template <class... Args> explicit Mouse(Args&&... args) : Base(std::forward<Args>(args)...)
    {
        this->setMouseTracking(true);
        if constexpr (std::is_base_of_v<QAbstractScrollArea, Base>)
            this->viewport()->setMouseTracking(true);
    }

    std::function<void(QMouseEvent*)> onDown;
    std::function<void(QMouseEvent*)> onUp;
    std::function<void(QMouseEvent*)> onMove;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        Base::mousePressEvent(e);
        if (onDown) {
            onDown(e);
            e->accept();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        Base::mouseReleaseEvent(e);
        if (onUp) {
            onUp(e);
            e->accept();
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        Base::mouseMoveEvent(e);
        if (onMove) {
            onMove(e);
            e->accept();
        }
    }
};

using Label = Mouse<QLabel>;           // caption; transparent background unless set opaque
using TextBox = Mouse<QLineEdit>;      // one line
using MemoBox = Mouse<QPlainTextEdit>; // several lines with a vertical scroll bar
using ListBox = Mouse<QListWidget>;
using VScrollBar = QScrollBar;

// A picture made on first use: skins are rendered when a window first shows
// them, so windows that start hidden cost nothing until they appear.
class LazyPixmap
{
public:
    void set(const QPixmap& pixmap)
    {
        m_pixmap = pixmap;
        m_make = nullptr;
    }
    void setSource(std::function<QPixmap()> make)
    {
        m_pixmap = QPixmap();
        m_make = std::move(make);
    }
    const QPixmap& get() const
    {
        if (m_make) {
            m_pixmap = m_make();
            m_make = nullptr;
        }
        return m_pixmap;
    }
    bool isNull() const { return !m_make && m_pixmap.isNull(); }
    // Paints the picture at the top-left corner, at its own size in window pixels.
    void drawAtOrigin(QPainter& painter) const;

private:
    mutable QPixmap m_pixmap;
    mutable std::function<QPixmap()> m_make;
};

// An image control: without a picture it is an invisible hot area that takes
// the mouse (the command buttons `An`), with one it shows it (the highlights
// `AnB`, lamps). It never lets a press through to the window.
class Image : public Mouse<QWidget>
{
public:
    explicit Image(QWidget* parent);

    void setPicture(const QPixmap& picture);
    void setPictureSource(std::function<QPixmap()> make);
    const QPixmap& picture() const { return m_picture.get(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    LazyPixmap m_picture;
};

// One-pixel outlines over a surface: a black frame at rest around each box a
// window names, and coloured marks over some of them until the marks are
// cleared (drawing the black frames again, as the windows put it). A frame
// runs from (left - 1, top - 1) to (left + width, top + height) of its box.
// Only the frames that change are repainted, so a hover costs next to nothing
// however many frames a surface carries.
class Outlines
{
public:
    explicit Outlines(QWidget* surface) : m_surface(surface) {}

    // Frames at rest around these boxes (rectangles in the surface's pixels).
    void setResting(const QList<QRect>& boxes, const QColor& color = Qt::black);
    // A mark in `color` around the box, over its resting frame.
    void mark(const QRect& box, const QColor& color);
    // Takes the marks around this box away, leaving the others.
    void unmark(const QRect& box);
    // Back to the resting frames.
    void clearMarks();

    const QList<QRect>& resting() const { return m_resting; }
    // The marks, box and colour, in the order they were made.
    const QList<QPair<QRect, QColor>>& marks() const { return m_marks; }
    void paint(QPainter& painter, const QRect& exposed) const;

    static QRect frameOf(const QRect& box) { return box.adjusted(-1, -1, 1, 1); }

private:
    QWidget* m_surface;
    QList<QRect> m_resting;
    QColor m_restingColor = Qt::black;
    QList<QPair<QRect, QColor>> m_marks;
};

// A container with a picture that clips its children, and simple one-pixel
// line and outline drawing on top of the picture until the next clearDrawing().
class PictureBox : public Mouse<QWidget>
{
public:
    explicit PictureBox(QWidget* parent);

    // Frames around boxes, drawn over the picture (and over any drawing).
    Outlines& outlines() { return m_outlines; }

    void setPicture(const QPixmap& picture);
    // The skin picture `name`, rendered when first needed.
    void setSkin(const QString& name);
    const QPixmap& picture() const { return m_picture.get(); }
    void setBackColor(const QColor& color);

    void drawLine(const QPoint& from, const QPoint& to, const QColor& color);
    void drawRect(const QRect& outline, const QColor& color);
    void clearDrawing();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    struct Stroke
    {
        QLine line;
        QRect rect;
        QColor color;
        bool isRect;
    };
    LazyPixmap m_picture;
    QColor m_backColor;
    QList<Stroke> m_strokes;
    Outlines m_outlines{this};
};

// Fractional places for the slides: the widget sits at the rounded pixel and
// the exact value is kept for the next step.
void moveF(QWidget* control, double left, double top);
double leftF(const QWidget* control);
double topF(const QWidget* control);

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
