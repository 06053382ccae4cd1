#include "core/ui/MessageLabel.h"

MessageLabel::MessageLabel(QWidget* parent, const QRect& place) : Label(parent), m_place(place)
{
    setObjectName(QStringLiteral("StoreMessage"));
    ControlStyle::plainLabel(this, ControlStyle::font(QStringLiteral("宋体"), 9), QColor(0xC0, 0x00, 0x00),
                             QColor(0xFF, 0xFF, 0xFF));
    setTextFormat(Qt::PlainText);
    setGeometry(place);
    hide();
}

void MessageLabel::setWrapping(Grow grow)
{
    m_wrapping = true;
    m_grow = grow;
    setWordWrap(true);
}

void MessageLabel::setPlace(const QRect& place, Grow grow)
{
    m_place = place;
    setWrapping(grow);
    if (isHidden())
        setGeometry(place);
    else
        showMessage(text());
}

void MessageLabel::showMessage(const QString& message)
{
    setText(message);
    setToolTip(message);
    if (m_wrapping) {
        const int height = qMax(m_place.height(), heightForWidth(m_place.width()));
        const int top = m_grow == Grow::Down ? m_place.top() : m_place.bottom() + 1 - height;
        setGeometry(m_place.left(), top, m_place.width(), height);
    }
    show();
    raise();
}

void MessageLabel::clearMessage()
{
    clear();
    setToolTip(QString());
    hide();
}

StoreResult MessageLabel::report(const StoreResult& result)
{
    if (result.ok())
        clearMessage();
    else
        showMessage(result.message());
    return result;
}
