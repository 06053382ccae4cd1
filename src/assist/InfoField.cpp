#include "assist/InfoField.h"

#include "core/ui/ReadOnlyBox.h"

InfoField::InfoField(QWidget* parent) : TextBox(parent)
{
    setReadOnly(true);
    // Reached by Tab only: a click must not take the focus from where the
    // user types (a field is copied by the click alone).
    setFocusPolicy(Qt::TabFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void InfoField::keyPressEvent(QKeyEvent* e)
{
    if (!runOnCopyKey(e, onActivate))
        TextBox::keyPressEvent(e);
}

void InfoField::focusInEvent(QFocusEvent* e)
{
    // As a read-only box: nothing selected by the focus itself, so screen
    // readers announce the field when it arrives.
    QFocusEvent quiet(e->type(), Qt::OtherFocusReason);
    TextBox::focusInEvent(&quiet);
}

void InfoField::mousePressEvent(QMouseEvent* e)
{
    if (onDown)
        onDown(e);
    e->accept();
}

void InfoField::mouseDoubleClickEvent(QMouseEvent* e)
{
    mousePressEvent(e);
}

void InfoField::mouseMoveEvent(QMouseEvent* e)
{
    if (onMove)
        onMove(e);
    e->accept();
}

void InfoField::mouseReleaseEvent(QMouseEvent* e)
{
    if (onUp)
        onUp(e);
    e->accept();
}
