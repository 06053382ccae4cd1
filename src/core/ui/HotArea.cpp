#include "core/ui/HotArea.h"

#include "core/ui/AccessibleControls.h"

#include <QKeyEvent>

HotArea::HotArea(QWidget* parent) : Image(parent)
{
    installAccessibleControls();
    setFocusPolicy(Qt::TabFocus);
}

void HotArea::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (e->modifiers() & ~Qt::KeypadModifier)
            break;
        e->accept();
        if (!e->isAutoRepeat())
            activate();
        return;
    default:
        break;
    }
    Image::keyPressEvent(e);
}

void HotArea::focusInEvent(QFocusEvent* e)
{
    Image::focusInEvent(e);
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason) {
        m_keyboardFocus = true;
        if (onKeyboardFocusIn)
            onKeyboardFocusIn();
    }
}

void HotArea::focusOutEvent(QFocusEvent* e)
{
    Image::focusOutEvent(e);
    if (m_keyboardFocus) {
        m_keyboardFocus = false;
        if (onKeyboardFocusOut)
            onKeyboardFocusOut();
    }
}
