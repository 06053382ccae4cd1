#include "core/ui/ControlStyle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <cmath>

namespace ControlStyle {

namespace {

// Where the baseline goes in a line `height` pixels tall: the ink from the
// top of a Chinese character to the foot of a descender centred, or, where
// it is taller than the line, the descenders whole and the Chinese giving
// up a row of its top.
int baselineIn(int height, const QFont& font)
{
    // Hundreds of boxes share a few fonts and heights.
    static QHash<QPair<QString, int>, int> known;
    const QPair<QString, int> key(font.key(), height);
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    const QFontMetrics metrics(font);
    const int top = metrics.tightBoundingRect(QStringLiteral("国")).top();
    const int bottom = metrics.tightBoundingRect(QStringLiteral("gjpqy")).bottom();
    const int ink = bottom - top + 1;
    const int baseline = ink <= height ? (height - ink + 1) / 2 - top : height - 1 - bottom;
    known.insert(key, baseline);
    return baseline;
}

// Paints a label lower than a line of its font itself: its one line at the
// baseline that shows the descenders whole (a label cannot lay its line
// above its own top), from its start when it does not fit. A label tall
// enough paints itself.
bool paintFitted(QLabel* label)
{
    const QFontMetrics metrics(label->font());
    if (label->height() >= metrics.height())
        return false;
    QPainter painter(label);
    painter.setFont(label->font());
    const QPalette::ColorGroup group = label->isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(label->palette().color(group, label->foregroundRole()));
    const QRect room = label->contentsRect();
    const QString text = label->text();
    const int width = metrics.horizontalAdvance(text);
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(label->layoutDirection(), label->alignment()) & Qt::AlignHorizontal_Mask;
    int left = room.left();
    if (width <= room.width() && (horizontal & Qt::AlignHCenter))
        left += (room.width() - width) / 2;
    else if (width <= room.width() && (horizontal & Qt::AlignRight))
        left += room.width() - width;
    painter.drawText(left, baselineIn(label->height(), label->font()), text);
    return true;
}

// Fits a box's line again when its size, font or visibility changes, and
// paints a fitted label.
class LineFitter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if (type == QEvent::Paint) {
            auto* label = qobject_cast<QLabel*>(watched);
            return label && paintFitted(label);
        }
        if (type == QEvent::Resize || type == QEvent::FontChange || type == QEvent::Show)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                fitLine(box);
        return false;
    }
};

void keepFitted(QWidget* control)
{
    static LineFitter* fitter = new LineFitter(QCoreApplication::instance());
    control->installEventFilter(fitter);
}

Qt::Alignment withTop(Qt::Alignment alignment)
{
    return (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
}

} // namespace

QFont font(const QString& family, double points, bool bold)
{
    QFont f(family);
    f.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void setColors(QWidget* control, const QColor& text, const QColor& background)
{
    QPalette pal = control->palette();
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::WindowText, text);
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
    fitLine(box);
    keepFitted(box);
}

void plainMemo(QPlainTextEdit* box, const QFont& font, const QColor& text, const QColor& background)
{
    box->setFrameShape(QFrame::NoFrame);
    box->setFont(font);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->document()->setDocumentMargin(1);
    // Tab moves on to the next control, as in every other box of the program.
    box->setTabChangesFocus(true);
    setColors(box, text, background);
}

void plainLabel(QLabel* label, const QFont& font, const QColor& text, const QColor& background)
{
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setContentsMargins(0, 0, 0, 0);
    label->setAutoFillBackground(background.isValid());
    setColors(label, text, background);
}

void keepLineFitted(QLabel* label)
{
    keepFitted(label);
    label->update();
}

void fitLine(QLineEdit* box)
{
    const QFontMetrics metrics(box->font());
    // A line edit lays its line one pixel below the top of its text area.
    constexpr int lineTop = 1;
    if (box->height() <= 0 || box->height() >= metrics.height() + 2 * lineTop)
        return;
    const int top = baselineIn(box->height(), box->font()) - metrics.ascent() - lineTop;
    const QMargins margins = box->textMargins();
    if (margins.top() != top || margins.bottom() != 0)
        box->setTextMargins(margins.left(), top, margins.right(), 0);
    if (box->alignment() != withTop(box->alignment()))
        box->setAlignment(withTop(box->alignment()));
}

void showText(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->setCursorPosition(0);
}

bool isCut(const QLineEdit* box)
{
    // The text area less the margins the box keeps on each side of the text.
    constexpr int sideMargins = 2 * 2;
    const QMargins margins = box->textMargins();
    const int room = box->contentsRect().width() - margins.left() - margins.right() - sideMargins;
    return QFontMetrics(box->font()).horizontalAdvance(box->text()) > room;
}

bool isCut(const QLabel* label)
{
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) > label->contentsRect().width();
}

void alignValue(QLabel* label, Qt::Alignment whole)
{
    const Qt::Alignment horizontal = isCut(label) ? Qt::AlignLeft : (whole & Qt::AlignHorizontal_Mask);
    const Qt::Alignment wanted = horizontal | (label->alignment() & Qt::AlignVertical_Mask);
    if (label->alignment() != wanted)
        label->setAlignment(wanted);
}

QString wholeTextTip(const QString& text)
{
    // Qt shows a plain tooltip on one line however long it is.
    constexpr int plainLength = 100;
    if (text.size() <= plainLength && !Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(text.toHtmlEscaped());
}

} // namespace ControlStyle
