#pragma once

#include "core/ui/Image.h"
#include "core/ui/Timer.h"

#include <QRect>
#include <QString>
#include <functional>

// A window's blinking lamp `Deng`: its 1000 ms timer `TimDeng` puts it out
// and on again, tick by tick, from the moment the window is made. Owned by
// its window.
class Lamp
{
public:
    // The picture `skin` at `place` in `window`, the timer running.
    Lamp(QWidget* window, const QString& skin, const QRect& place);

    Image* picture() const { return m_picture; }
    Timer* timer() const { return m_timer; }

    // One tick: the lamp goes out, or on again.
    void blink();
    // Called after every tick with whether the lamp is on (what else blinks with it).
    std::function<void(bool on)> onBlink;

private:
    Image* m_picture;
    Timer* m_timer;
    bool m_out = false;
};
