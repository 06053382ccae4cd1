/*
 * Registers one accessibility factory for the kit's own controls: a hot area gets a button
 * interface whose press runs it, and a kit window gets a plain window interface. Every other
 * object gets nullptr, which leaves it to Qt's other factories.
 */
#include "core/ui/AccessibleControls.h"

#include "core/ui/HotArea.h"
#include "core/ui/KitWindow.h"

#include <QAccessibleWidget>

namespace {

class AccessibleHotArea : public QAccessibleWidget
{
public:
    explicit AccessibleHotArea(HotArea* area) : QAccessibleWidget(area, QAccessible::Button) {}

    QStringList actionNames() const override
    {
        // Press is listed ahead of the widget's own actions.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        // The press a screen reader asks for is the click, nothing more.
        if (action == pressAction()) {
            // A disabled area ignores the press, as it would a click, yet the request still ends
            // here.
            if (widget()->isEnabled())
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

QAccessibleInterface* accessibleControl(const QString&, QObject* object)
{
    if (auto* area = dynamic_cast<HotArea*>(object))
        return new AccessibleHotArea(area);
    if (auto* window = dynamic_cast<KitWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    // The static's initialiser runs on the first call alone, so repeated calls register the
    // factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
        return true;
    }();
    (void)installed;
}
