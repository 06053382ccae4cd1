#pragma once

#include "core/ui/PictureBox.h"
#include "core/ui/Timer.h"

#include <QRect>
#include <QString>

// A window's help picture `PicHlp` that slides in from above, or out
// upwards, in ten ticks of its 20 ms timer `TimHlp`. Owned by its window.
class HelpSlide
{
public:
    enum class Direction
    {
        In,
        Out
    };

    // The picture `skin` at `place` in `container`, hidden; the timer off.
    HelpSlide(QWidget* container, const QString& skin, const QRect& place);

    PictureBox* picture() const { return m_picture; }
    Timer* timer() const { return m_timer; }
    Direction direction() const { return m_direction; }

    // Slides a hidden picture in and a shown one out.
    void toggle();
    // Slides the picture out.
    void close();
    // One tick of the slide.
    void step();

private:
    void start(Direction direction);

    PictureBox* m_picture;
    Timer* m_timer;
    Direction m_direction = Direction::In;
    int m_tick = 0;
    double m_height = 0;
};
