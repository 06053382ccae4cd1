/*
 * The picture controls share LazyPixmap, which holds a picture or a source that makes it. Image
 * stretches its picture over the whole widget, while PictureBox and Backdrop draw it at its own
 * size at the origin. Outlines keeps a list of resting frames in one colour and a list of per-box
 * marks, and repaints only the changed frames. moveF, leftF and topF keep a fractional position
 * beside a widget's integer one. The ControlStyle helpers build fonts at 96 dots per inch and set
 * palettes.
 */
#include "core/ui/Controls.h"

#include "core/ui/Skin.h"

#include <QGuiApplication>
#include <QPainter>
#include <cmath>

void LazyPixmap::drawAtOrigin(QPainter& painter) const
{
    if (isNull())
        return;
    const QPixmap& picture = get();
    // Uses the device-independent size: a 200×100 pixmap with a device pixel ratio of 2 fills a
    // 100×50 rectangle.
    painter.drawPixmap(QRect(QPoint(0, 0), picture.deviceIndependentSize().toSize()), picture);
}

Image::Image(QWidget* parent) : Mouse<QWidget>(parent)
{
    // Qt does not clear the background before paintEvent, so the picture alone covers the widget.
    setAttribute(Qt::WA_NoSystemBackground);
}

void Image::setPicture(const QPixmap& picture)
{
    m_picture.set(picture);
    update();
}

void Image::setPictureSource(std::function<QPixmap()> make)
{
    m_picture.setSource(std::move(make));
    update();
}

void Image::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    // Unlike drawAtOrigin, this stretches the picture to the widget's rectangle.
    p.drawPixmap(rect(), m_picture.get());
}

void Image::mousePressEvent(QMouseEvent* e)
{
    Mouse<QWidget>::mousePressEvent(e);
    // Accepting the press keeps it from reaching the parent widget.
    e->accept();
}

void Outlines::setResting(const QList<QRect>& boxes, const QColor& color)
{
    m_resting = boxes;
    m_restingColor = color;
    m_surface->update();
}

void Outlines::mark(const QRect& box, const QColor& color)
{
    m_marks.append({box, color});
    m_surface->update(frameOf(box));
}

void Outlines::unmark(const QRect& box)
{
    // Every mark on an equal rectangle is removed, and a repaint is asked for only when at least
    // one was removed.
    if (m_marks.removeIf([&](const QPair<QRect, QColor>& m) { return m.first == box; }) > 0)
        m_surface->update(frameOf(box));
}

void Outlines::clearMarks()
{
    // The frames are repainted before the list is cleared, while their rectangles are still known.
    for (const auto& [box, color] : std::as_const(m_marks))
        m_surface->update(frameOf(box));
    m_marks.clear();
}

void Outlines::paint(QPainter& painter, const QRect& exposed) const
{
    const auto draw = [&](const QRect& box, const QColor& color) {
        const QRect frame = frameOf(box);
        // Frames outside the exposed area are skipped.
        if (!frame.intersects(exposed))
            return;
        painter.setPen(QPen(color, 1));
        painter.setBrush(Qt::NoBrush);
        // Shrinking the rectangle by one keeps the one-pixel pen inside the frame: a 10×10 frame
        // at 0,0 is drawn from 0,0 to 9,9.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    };
    // Resting frames are drawn first, so marks cover them.
    for (const QRect& box : m_resting)
        draw(box, m_restingColor);
    for (const auto& [box, color] : m_marks)
        draw(box, color);
}

PictureBox::PictureBox(QWidget* parent) : Mouse<QWidget>(parent) {}

void PictureBox::setPicture(const QPixmap& picture)
{
    m_picture.set(picture);
    update();
}

void PictureBox::setSkin(const QString& name)
{
    m_picture.setSource([name] { return Skin::picture(name); });
    update();
}

void PictureBox::setBackColor(const QColor& color)
{
    m_backColor = color;
    update();
}

void PictureBox::drawLine(const QPoint& from, const QPoint& to, const QColor& color)
{
    // Strokes stay in the list and are drawn again on every paint until clearDrawing.
    m_strokes.append({QLine(from, to), QRect(), color, false});
    update();
}

void PictureBox::drawRect(const QRect& outline, const QColor& color)
{
    m_strokes.append({QLine(), outline, color, true});
    update();
}

void PictureBox::clearDrawing()
{
    m_strokes.clear();
    update();
}

void PictureBox::paintEvent(QPaintEvent* e)
{
    // The paint order is back colour, picture, strokes, then outlines on top.
    QPainter p(this);
    if (m_backColor.isValid())
        p.fillRect(rect(), m_backColor);
    m_picture.drawAtOrigin(p);
    for (const Stroke& s : m_strokes) {
        p.setPen(QPen(s.color, 1));
        if (s.isRect)
            p.drawRect(s.rect.adjusted(0, 0, -1, -1));
        else
            p.drawLine(s.line);
    }
    m_outlines.paint(p, e->rect());
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
    Mouse<QWidget>::mousePressEvent(e);
    e->accept();
}

namespace {

const char* const LeftProperty = "morrowleafLeft";
const char* const TopProperty = "morrowleafTop";

} // namespace

void moveF(QWidget* control, double left, double top)
{
    // The exact values are stored as properties, so that repeated fractional moves do not gather
    // rounding error.
    control->setProperty(LeftProperty, left);
    control->setProperty(TopProperty, top);
    control->move(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

double leftF(const QWidget* control)
{
    const QVariant v = control->property(LeftProperty);
    // The stored value is used only while it still rounds to the real x. Example: after moveF to
    // 10.4, leftF gives 10.4; after a plain move to 12, it gives 12.
    return v.isValid() && std::lround(v.toDouble()) == control->x() ? v.toDouble() : control->x();
}

double topF(const QWidget* control)
{
    const QVariant v = control->property(TopProperty);
    return v.isValid() && std::lround(v.toDouble()) == control->y() ? v.toDouble() : control->y();
}

namespace ControlStyle {

QFont font(const QString& family, double points, bool bold)
{
    QFont f(family);
    // Points become pixels at 96 dots per inch: 9 points give 12 pixels.
    f.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void setColors(QWidget* control, const QColor& text, const QColor& background)
{
    QPalette pal = control->palette();
    pal.setColor(QPalette::Text, text);
    // Both text roles are set, so that one-line boxes and labels alike take the colour.
    pal.setColor(QPalette::WindowText, text);
    // An invalid background leaves the palette's background colours as they were.
    if (background.isValid()) {
        pal.setColor(QPalette::Base, background);
        pal.setColor(QPalette::Window, background);
    }
    control->setPalette(pal);
}

void setTextColor(QWidget* control, const QColor& text)
{
    setColors(control, text, QColor());
}

void plainBox(QLineEdit* box, const QFont& font, const QColor& text, const QColor& background)
{
    box->setFrame(false);
    box->setFont(font);
    box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    box->setTextMargins(0, 0, 0, 0);
    box->setContentsMargins(0, 0, 0, 0);
    setColors(box, text, background);
}

void plainMemo(QPlainTextEdit* box, const QFont& font, const QColor& text, const QColor& background)
{
    box->setFrameShape(QFrame::NoFrame);
    box->setFont(font);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // One pixel of margin is kept between the text and the box edge.
    box->document()->setDocumentMargin(1);
    setColors(box, text, background);
}

void plainLabel(QLabel* label, const QFont& font, const QColor& text, const QColor& background)
{
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setContentsMargins(0, 0, 0, 0);
    // The label fills its background only when a valid colour is given, and stays transparent
    // otherwise.
    label->setAutoFillBackground(background.isValid());
    setColors(label, text, background);
}

} // namespace ControlStyle
