#pragma once

#include "core/ui/Image.h"

#include <functional>

// The hot area of a picture button, for keyboard users and screen readers as
// much as for the mouse: Tab reaches it (a click never takes the focus, so
// the mouse works as before), Enter or Space run it, and screen readers see a
// push button named by its accessible name that they can press. Every way
// runs the same onActivate a click runs.
class HotArea : public Image
{
public:
    explicit HotArea(QWidget* parent);

    void activate()
    {
        if (onActivate)
            onActivate();
    }

    std::function<void()> onActivate;
    // The focus came, or went, by the keyboard (Tab or Shift+Tab).
    std::function<void()> onKeyboardFocusIn;
    std::function<void()> onKeyboardFocusOut;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool m_keyboardFocus = false;
};
