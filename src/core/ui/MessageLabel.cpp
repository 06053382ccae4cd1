#include "core/ui/MessageLabel.h"

#include "core/ui/ControlStyle.h"
#include "core/ui/MessageLayout.h"

#include <algorithm>

namespace {

// A one-pixel frame and one pixel of air around the text.
constexpr int Inset = 2;

} // namespace

MessageLabel::MessageLabel(QWidget* parent, const QRect& line, int wantedLines, Grow grow)
    : Label(parent), m_line(line), m_wantedLines(wantedLines), m_grow(grow)
{
    setObjectName(QStringLiteral("StoreMessage"));
    ControlStyle::plainLabel(this, ControlStyle::font(QStringLiteral("宋体"), 9), QColor(0xC0, 0x00, 0x00),
                             QColor(0xFF, 0xF4, 0xF4));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setMargin(Inset - 1);
    // A framed label would indent its text by half an "x" on the aligned sides.
    setIndent(0);
    setGeometry(line);
    hide();
}

void MessageLabel::setWrapping(Grow grow)
{
    m_grow = grow;
    m_wantedLines = std::max(m_wantedLines, 8);
}

void MessageLabel::setPlace(const QRect& place, Grow grow)
{
    m_line = place;
    setWrapping(grow);
    if (isHidden())
        setGeometry(place);
    else
        showMessage(m_message);
}

void MessageLabel::setStandIn(QWidget* standIn)
{
    m_standIn = standIn;
    m_standIn->setVisible(isHidden());
}

void MessageLabel::showMessage(const QString& message)
{
    m_message = message;
    const int width = m_line.width() - 2 * Inset;
    const QStringList lines = MessageLayout::lines(message, font(), width, m_wantedLines);
    setText(lines.join(QLatin1Char('\n')));
    // The whole path, should a short one have been shown.
    setToolTip(message);
    // As tall as the label measures its lines (a fallback face may make them taller).
    const int height = std::max(m_line.height(), sizeHint().height());
    const int top = m_grow == Grow::Down ? m_line.top() : m_line.bottom() + 1 - height;
    setGeometry(m_line.left(), top, m_line.width(), height);
    if (m_standIn)
        m_standIn->hide();
    show();
    raise();
}

void MessageLabel::clearMessage()
{
    m_message.clear();
    clear();
    setToolTip(QString());
    hide();
    if (m_standIn)
        m_standIn->show();
}

StoreResult MessageLabel::report(const StoreResult& result)
{
    if (result.ok())
        clearMessage();
    else
        showMessage(result.message());
    return result;
}
