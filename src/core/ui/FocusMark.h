#pragma once

#include <QPointer>
#include <QWidget>

// The mark around the control the keyboard has moved the focus to: a frame
// one pixel outside the control, in the orange the skins frame a row under
// the mouse with. It shows only while the keyboard is used: the focus moving
// any other way (a click into a box, another window) puts it away, so the
// windows look as they always did to the mouse. It sits in the control's own
// container and follows the control as it moves (a list scrolling).
class FocusMark : public QWidget
{
public:
    explicit FocusMark(QWidget* window);

    // The keyboard moved the focus to `control`.
    void mark(QWidget* control);
    void clear();
    QWidget* marked() const { return m_control; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void follow();

    QPointer<QWidget> m_control;
};
