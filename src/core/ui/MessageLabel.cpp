#include "core/ui/MessageLabel.h"

MessageLabel::MessageLabel(QWidget* parent, const QRect& place) : Label(parent)
{
    setObjectName(QStringLiteral("StoreMessage"));
    ControlStyle::plainLabel(this, ControlStyle::font(QStringLiteral("宋体"), 9), QColor(0xC0, 0x00, 0x00),
                             QColor(0xFF, 0xFF, 0xFF));
    setTextFormat(Qt::PlainText);
    setGeometry(place);
    hide();
}

void MessageLabel::showMessage(const QString& message)
{
    setText(message);
    setToolTip(message);
    show();
    raise();
}

void MessageLabel::showAt(const QString& message, const QRect& box, int bottom)
{
    setWordWrap(true);
    setMargin(2);
    setText(message);
    setToolTip(message);
    const int height = heightForWidth(box.width());
    const int top = box.bottom() + 1 + height <= bottom ? box.bottom() + 1 : box.top() - height;
    setGeometry(box.left(), top, box.width(), height);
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
