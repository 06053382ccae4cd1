/*
 * Stores a widget's exact fractional place in two dynamic properties while the widget itself sits
 * at the rounded pixel.
 */
#include "core/ui/FractionalPlace.h"

#include <QVariant>
#include <QWidget>
#include <cmath>

namespace {

const char* const LeftProperty = "morrowleafLeft";
const char* const TopProperty = "morrowleafTop";

} // namespace

void moveF(QWidget* control, double left, double top)
{
    control->setProperty(LeftProperty, left);
    control->setProperty(TopProperty, top);
    control->move(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

double leftF(const QWidget* control)
{
    const QVariant v = control->property(LeftProperty);
    // The stored value counts only while it still rounds to the widget's x; once anything else
    // moves the widget, the integer place wins.
    return v.isValid() && std::lround(v.toDouble()) == control->x() ? v.toDouble() : control->x();
}

double topF(const QWidget* control)
{
    const QVariant v = control->property(TopProperty);
    return v.isValid() && std::lround(v.toDouble()) == control->y() ? v.toDouble() : control->y();
}
