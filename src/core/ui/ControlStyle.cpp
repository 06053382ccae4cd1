#include "core/ui/ControlStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

namespace ControlStyle {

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

} // namespace ControlStyle
