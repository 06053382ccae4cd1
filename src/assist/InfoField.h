#pragma once

#include "core/ui/MouseControls.h"

#include <functional>

// A display field of the info assistant: a read-only one-line box whose mouse
// the window handles alone. A press (a double click counts as one) goes to
// onDown; the box's own press, drag and release handling is skipped, so it
// neither moves the selection the window made nor hands it to the X11 primary
// selection, where a password would sit without the clipboard's secret hint.
// It has no context menu. Tab reaches it (a click does not take the focus),
// and Enter, Space or Ctrl+C there do what a click does (onActivate).
class InfoField : public TextBox
{
public:
    explicit InfoField(QWidget* parent);

    std::function<void()> onActivate;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};
