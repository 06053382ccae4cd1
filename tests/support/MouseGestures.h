#pragma once

#include <QApplication>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

// The mouse as the window system hands it to the program: events go to a
// window (its QWindow), which passes them to the control under the mouse,
// and two presses close together in time and place become a double click
// there, as Qt makes them from the desktop's double-click time. Places are
// on the screen; each gesture starts well after everything sent before.
class MouseGestures
{
public:
    MouseGestures() : m_time(QTest::lastMouseTimestamp + 10 * interval()) {}
    ~MouseGestures() { QTest::lastMouseTimestamp = m_time + 10 * interval(); }

    // The desktop's double-click time, in milliseconds.
    static int interval() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

    void press(QWidget* window, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        m_held |= button;
        send(window, at, button, QEvent::MouseButtonPress);
    }
    void release(QWidget* window, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        m_held &= ~button;
        send(window, at, button, QEvent::MouseButtonRelease);
    }
    void move(QWidget* window, const QPoint& at) { send(window, at, Qt::NoButton, QEvent::MouseMove); }
    // The mouse held still past the double-click time.
    void pause() { m_time += 2 * interval(); }

    // A click: pressed and let go at one place.
    void click(QWidget* window, const QPoint& at)
    {
        press(window, at);
        release(window, at);
    }
    // A double click at one place, its second press a quarter of the
    // double-click time after the first. The second press goes to the window
    // on top there by then: `second`, or the first window.
    void doubleClick(QWidget* first, const QPoint& at, QWidget* second = nullptr)
    {
        click(first, at);
        click(second ? second : first, at);
    }

    // The screen place of a point of a control.
    static QPoint on(const QWidget* control, const QPoint& point) { return control->mapToGlobal(point); }
    static QPoint centreOf(const QWidget* control) { return on(control, control->rect().center()); }

private:
    void send(QWidget* window, const QPoint& at, Qt::MouseButton button, QEvent::Type type)
    {
        m_time += interval() / 4;
        QWindow* handle = window->window()->windowHandle();
        ASSERT_NE(handle, nullptr) << "the window is not shown";
        qt_handleMouseEvent(handle, handle->mapFromGlobal(at), at, m_held, button, type, Qt::NoModifier,
                            m_time);
        QApplication::processEvents();
    }

    int m_time;
    Qt::MouseButtons m_held;
};
