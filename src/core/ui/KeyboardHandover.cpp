#include "core/ui/KeyboardHandover.h"

#include "core/ui/KitWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace {

// Watches the user's presses: the last one decides whether a focus given now
// shows as the keyboard's.
class InputWatch : public QObject
{
public:
    static InputWatch& instance()
    {
        static InputWatch* watch = [] {
            auto* made = new InputWatch(qApp);
            qApp->installEventFilter(made);
            return made;
        }();
        return *watch;
    }

    bool keyboard = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            keyboard = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            keyboard = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    using QObject::QObject;
};

// Counts the handovers: a return waits for the event loop, and gives way to
// any window that took the keyboard meanwhile.
quint64 handovers = 0;

bool isBox(const QWidget* control)
{
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control);
}

// Whether the focus is in a part of a window.
bool hasKeyboard(const QWidget* part)
{
    const QWidget* focus = QApplication::focusWidget();
    return QApplication::activeWindow() == part->window() && focus &&
           (focus == part || part->isAncestorOf(focus));
}

// Gives the focus to a control of a window once the window is active: a
// focus given before only makes the control the window's focus widget, and
// the window then hands it on as the window's, not as the keyboard's.
class FocusOnActivation : public QObject
{
public:
    static void give(QWidget* window, QWidget* control, bool keyboard)
    {
        if (window->isActiveWindow()) {
            focus(window, control, keyboard);
            return;
        }
        control->setFocus(Qt::OtherFocusReason);
        auto* waiting = window->findChild<FocusOnActivation*>(QStringLiteral("KeyboardEntry"),
                                                              Qt::FindDirectChildrenOnly);
        if (!waiting)
            waiting = new FocusOnActivation(window);
        waiting->m_control = control;
        waiting->m_keyboard = keyboard;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == parent() && (e->type() == QEvent::WindowActivate || e->type() == QEvent::Hide)) {
            auto* window = static_cast<QWidget*>(watched);
            if (e->type() == QEvent::WindowActivate && m_control && window->isAncestorOf(m_control))
                focus(window, m_control, m_keyboard);
            window->removeEventFilter(this);
            setObjectName(QString());
            deleteLater();
        }
        return QObject::eventFilter(watched, e);
    }

private:
    explicit FocusOnActivation(QWidget* window) : QObject(window)
    {
        setObjectName(QStringLiteral("KeyboardEntry"));
        window->installEventFilter(this);
    }

    static void focus(QWidget* window, QWidget* control, bool keyboard)
    {
        // A box reached as by Tab would select all it holds, and the next key
        // typed would replace it: a box takes the focus as from anywhere else.
        control->setFocus(keyboard && !isBox(control) ? Qt::TabFocusReason : Qt::OtherFocusReason);
        if (keyboard)
            if (auto* kit = dynamic_cast<KitWindow*>(window))
                kit->markKeyboardFocus();
    }

    QPointer<QWidget> m_control;
    bool m_keyboard = false;
};

// Sends the keyboard back to a command once what it opened hides with the
// keyboard in it; gone after that hide.
class ReturnOnHide : public QObject
{
public:
    ReturnOnHide(QWidget* opened, QWidget* command)
        : QObject(opened), m_command(command), m_active(QApplication::activeWindow() == opened)
    {
        setObjectName(QStringLiteral("KeyboardReturn"));
        opened->installEventFilter(this);
    }

    void setCommand(QWidget* command) { m_command = command; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != parent())
            return QObject::eventFilter(watched, e);
        auto* opened = static_cast<QWidget*>(watched);
        switch (e->type()) {
        // A window loses its activation as it hides, before it hears of the
        // hiding: that loss does not count.
        case QEvent::WindowActivate:
            m_active = true;
            break;
        case QEvent::WindowDeactivate:
            if (!opened->testAttribute(Qt::WA_WState_Hidden))
                m_active = false;
            break;
        case QEvent::Hide:
            if (opened->isWindow() ? m_active : hasKeyboard(opened))
                giveBack();
            // Once only: a later opening installs a new one.
            opened->removeEventFilter(this);
            setObjectName(QString());
            deleteLater();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    void giveBack() const
    {
        // After the hide has run its course: the owner may enable the
        // command's window only once the window reported that it closed.
        QTimer::singleShot(0, qApp, [command = m_command, serial = handovers] {
            if (serial != handovers || !command || !command->isEnabled() || !command->window()->isVisible() ||
                !command->isVisibleTo(command->window()))
                return;
            KeyboardHandover::enter(command->window(), command);
        });
    }

    QPointer<QWidget> m_command;
    bool m_active;
};

} // namespace

namespace KeyboardHandover {

void watchInput()
{
    (void)InputWatch::instance();
}

bool keyboardInUse()
{
    return InputWatch::instance().keyboard;
}

QWidget* firstControl(QWidget* window)
{
    QWidget* first = nullptr;
    // The focus chain runs round every widget of the window once.
    int left = 100000;
    for (QWidget* w = window->nextInFocusChain(); w && w != window && left > 0;
         w = w->nextInFocusChain(), --left) {
        if (!window->isAncestorOf(w) || !w->isVisibleTo(window) || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (isBox(w))
            return w;
        if (!first)
            first = w;
    }
    return first;
}

void enter(QWidget* window, QWidget* control)
{
    ++handovers;
    const bool keyboard = keyboardInUse();
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
    if (!control)
        control = firstControl(window);
    if (control)
        FocusOnActivation::give(window, control, keyboard);
}

void returnOnHide(QWidget* opened, QWidget* command)
{
    if (auto* waiting =
            opened->findChild<ReturnOnHide*>(QStringLiteral("KeyboardReturn"), Qt::FindDirectChildrenOnly)) {
        waiting->setCommand(command);
        return;
    }
    new ReturnOnHide(opened, command);
}

} // namespace KeyboardHandover
