#include "core/ui/HelpSlide.h"

#include "core/ui/FractionalPlace.h"

namespace {

constexpr int Steps = 10;

} // namespace

HelpSlide::HelpSlide(QWidget* container, const QString& skin, const QRect& place)
    : m_picture(new PictureBox(container)), m_timer(new Timer(container, [this] { step(); }))
{
    m_picture->setObjectName(QStringLiteral("PicHlp"));
    m_picture->setSkin(skin);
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
        const double step = m_direction == Direction::In ? m_height / Steps : -m_height / Steps;
        moveF(m_picture, leftF(m_picture), topF(m_picture) + step);
    }
    ++m_tick;
    if (m_tick > Steps) {
        m_timer->setEnabled(false);
        if (m_direction == Direction::Out)
            m_picture->hide();
    }
}
