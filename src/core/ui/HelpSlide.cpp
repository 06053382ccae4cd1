/*
 * Slides the help picture by a tenth of its height per timer tick. start() records the direction
 * and resets the count to 1. On tick 1, step() measures the height, sets the start place (one
 * height above for In, top 0 for Out) and shows the picture. Every tick then adds the step through
 * moveF, so fractions carry over.
 */
#include "core/ui/HelpSlide.h"

#include "core/PictureText.h"
#include "core/ui/FractionalPlace.h"

#include <QFile>

namespace {

constexpr int Steps = 10;

} // namespace

HelpSlide::HelpSlide(QWidget* container, const QString& skin, const QRect& place)
    : m_picture(new PictureBox(container)), m_timer(new Timer(container, [this] { step(); }))
{
    m_picture->setObjectName(QStringLiteral("PicHlp"));
    m_picture->setSkin(skin);
    // A screen reader reads the picture's words: its heading as its name,
    // all of it as its description.
    QFile source(QStringLiteral(":/skins/%1.svg").arg(skin));
    // Without a readable source file the picture gets no accessible name or description.
    if (source.open(QIODevice::ReadOnly)) {
        const QString text = pictureText(source.readAll());
        m_picture->setAccessibleName(text.section(QLatin1Char('\n'), 0, 0));
        m_picture->setAccessibleDescription(text);
    }
    m_picture->setGeometry(place);
    m_picture->hide();
    m_timer->setInterval(20);
    m_timer->setEnabled(false);
}

void HelpSlide::toggle()
{
    start(m_picture->isHidden() ? Direction::In : Direction::Out);
}

void HelpSlide::close()
{
    start(Direction::Out);
}

void HelpSlide::start(Direction direction)
{
    m_direction = direction;
    m_tick = 1;
    m_timer->setEnabled(true);
}

void HelpSlide::step()
{
    if (m_tick >= 1 && m_tick <= Steps) {
        if (m_tick == 1) {
            m_height = m_picture->height();
            moveF(m_picture, m_picture->x(), m_direction == Direction::In ? -m_height : 0.0);
            m_picture->show();
            m_picture->raise();
        }
        // A 95-pixel picture moves 9.5 per tick, so after ten ticks In ends at -95+95 = 0 and Out
        // at -95.
        const double step = m_direction == Direction::In ? m_height / Steps : -m_height / Steps;
        moveF(m_picture, leftF(m_picture), topF(m_picture) + step);
    }
    ++m_tick;
    // The timer stops at tick 11. Only a slide out hides the picture; a slide in leaves it shown
    // at its top place.
    if (m_tick > Steps) {
        m_timer->setEnabled(false);
        if (m_direction == Direction::Out)
            m_picture->hide();
    }
}
