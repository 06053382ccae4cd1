#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <type_traits>

// The controls the windows are built from, as thin layers over Qt widgets.
// Every control reports mouse press, release and move to plain callbacks,
// after the widget has handled the event itself (a list box has moved its
// selection by the time onDown runs). A press that a callback handles stays
// with the control; one nobody handles goes on to the window beneath, where
// it starts a drag.
template <class Base> class Mouse : public Base
{
public:
    template <class... Args> explicit Mouse(Args&&... args) : Base(std::forward<Args>(args)...)
    {
        this->setMouseTracking(true);
        if constexpr (std::is_base_of_v<QAbstractScrollArea, Base>)
            this->viewport()->setMouseTracking(true);
    }

    std::function<void(QMouseEvent*)> onDown;
    std::function<void(QMouseEvent*)> onUp;
    std::function<void(QMouseEvent*)> onMove;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        Base::mousePressEvent(e);
        if (onDown) {
            onDown(e);
            e->accept();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        Base::mouseReleaseEvent(e);
        if (onUp) {
            onUp(e);
            e->accept();
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        Base::mouseMoveEvent(e);
        if (onMove) {
            onMove(e);
            e->accept();
        }
    }
};

using Label = Mouse<QLabel>;           // caption; transparent background unless set opaque
using TextBox = Mouse<QLineEdit>;      // one line
using MemoBox = Mouse<QPlainTextEdit>; // several lines with a vertical scroll bar
using ListBox = Mouse<QListWidget>;
