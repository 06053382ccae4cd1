/*
 * Draws a one-pixel frame around a marked control as a sibling of that control in its container.
 * mark() moves the event filter from the old control to the new one and calls follow(), which
 * reparents, places and shows the frame. The filter calls follow() again on move, resize, show or
 * reparent, and hides the frame when the control hides. A focus change to any widget but the
 * marked one clears it.
 */
#include "core/ui/FocusMark.h"

#include <QApplication>
#include <QPainter>

namespace {

const QColor MarkColor(0xFA, 0x96, 0x32);

} // namespace

FocusMark::FocusMark(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("FocusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // Focus that moves without the keyboard takes the mark away.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != m_control)
            clear();
    });
}

void FocusMark::mark(QWidget* control)
{
    if (m_control)
        m_control->removeEventFilter(this);
    m_control = control;
    if (!control || !control->parentWidget()) {
        hide();
        return;
    }
    control->installEventFilter(this);
    follow();
}

void FocusMark::clear()
{
    if (m_control)
        m_control->removeEventFilter(this);
    m_control = nullptr;
    hide();
}

void FocusMark::follow()
{
    QWidget* container = m_control->parentWidget();
    if (parentWidget() != container)
        setParent(container);
    // Grows the control's rectangle one pixel each way: a 20x10 control at (5,5) gets a 22x12
    // frame at (4,4).
    setGeometry(m_control->geometry().adjusted(-1, -1, 1, 1));
    setVisible(m_control->isVisible());
    raise();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_control) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ParentChange:
            follow();
            break;
        case QEvent::Hide:
            hide();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void FocusMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(MarkColor);
    // Trimming right and bottom keeps the pen inside: a 22x12 frame draws from (0,0) to (21,11).
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
