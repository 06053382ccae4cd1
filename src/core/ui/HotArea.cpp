/*
 * Lets Tab reach a hot area and lets the keyboard and screen readers run it, all through
 * activate(). The first area constructed installs a factory that gives screen readers an
 * AccessibleHotArea for each HotArea. Its press action activates only a visible, enabled area.
 * Keys run it. A focus gained by Tab or Shift+Tab sets m_keyboardFocus and calls
 * onKeyboardFocusIn, and only that focus's loss calls onKeyboardFocusOut.
 */
#include "core/ui/HotArea.h"

#include <QAccessibleWidget>
#include <QKeyEvent>

namespace {

// A hot area as screen readers see it: a push button whose press runs it.
class AccessibleHotArea : public QAccessibleWidget
{
public:
    explicit AccessibleHotArea(HotArea* area) : QAccessibleWidget(area, QAccessible::Button) {}

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        // The press a screen reader asks for is the click, nothing more: none
        // on a button the mouse could not reach either (hidden or disabled).
        if (action == pressAction()) {
            if (widget()->isVisible() && widget()->isEnabled())
                static_cast<HotArea*>(widget())->activate();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

QAccessibleInterface* accessibleHotArea(const QString&, QObject* object)
{
    if (auto* area = dynamic_cast<HotArea*>(object))
        return new AccessibleHotArea(area);
    return nullptr;
}

} // namespace

HotArea::HotArea(QWidget* parent) : Image(parent)
{
    // A static's initializer runs once per program, so only the first construction installs the
    // factory.
    static const bool known = (QAccessible::installFactory(accessibleHotArea), true);
    (void)known;
    setFocusPolicy(Qt::TabFocus);
}

void HotArea::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Any modifier besides the keypad flag lets the key fall through to Image: Shift+Space is
        // passed on, while keypad Enter still runs the area.
        if (e->modifiers() & ~Qt::KeypadModifier)
            break;
        e->accept();
        // Repeats are accepted but ignored, so holding the key runs the area once, and the repeats
        // reach nothing else.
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
