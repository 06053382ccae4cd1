#include "core/ui/DoubleClickGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWindow>

namespace DoubleClickGuard {

namespace {

// The control of `window` at a point of it, or the window itself.
QWidget* controlAt(const QWindow* window, const QPoint& place)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* top : windows) {
        if (top->windowHandle() != window)
            continue;
        QWidget* control = top->childAt(place);
        return control ? control : top;
    }
    return nullptr;
}

// Sees every mouse press the windows get before they act on it. Qt hands a
// window the second press of a double click twice: as a press, which the
// widgets never see, and right after it as the double click they do see.
class Guard : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (auto* window = qobject_cast<QWindow*>(watched)) {
                // A new press begins a new gesture.
                m_beforeLast = m_last;
                m_last = window;
                m_dropRelease = Qt::NoButton;
            }
            return false;
        case QEvent::MouseButtonDblClick: {
            auto* window = qobject_cast<QWindow*>(watched);
            if (!window)
                return false;
            const auto* mouse = static_cast<const QMouseEvent*>(e);
            // The first press of the double click is the one before the press just seen.
            if (m_beforeLast == window && takesDoubleClicks(controlAt(window, mouse->position().toPoint())))
                return false;
            m_dropRelease |= mouse->button();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // Dropped where a control would take it, after the window has
            // ended the press it began.
            const auto* mouse = static_cast<const QMouseEvent*>(e);
            if (!watched->isWidgetType() || !(m_dropRelease & mouse->button()))
                return false;
            m_dropRelease &= ~mouse->button();
            return true;
        }
        default:
            return false;
        }
    }

private:
    QPointer<QWindow> m_last;       // the window of the last press
    QPointer<QWindow> m_beforeLast; // and of the one before it
    Qt::MouseButtons m_dropRelease; // the release of a dropped second press
};

Guard* guard = nullptr;

} // namespace

void install()
{
    if (guard || !QCoreApplication::instance())
        return;
    guard = new Guard;
    guard->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
}

bool takesDoubleClicks(const QWidget* control)
{
    if (!control || !control->isEnabled())
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(control))
        return !line->isReadOnly();
    if (qobject_cast<const QAbstractSlider*>(control))
        return true;
    // A several-line box gets the mouse on its viewport.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(control->parentWidget());
    if (!area || area->viewport() != control)
        return false;
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(area))
        return !memo->isReadOnly();
    if (const auto* edit = qobject_cast<const QTextEdit*>(area))
        return !edit->isReadOnly();
    return false;
}

} // namespace DoubleClickGuard
