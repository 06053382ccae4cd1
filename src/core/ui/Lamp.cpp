/*
 * Each timer tick flips the lamp, hiding or showing its picture in the window, then tells onBlink
 * whether it is lit.
 */
#include "core/ui/Lamp.h"

#include "core/ui/Skin.h"

Lamp::Lamp(QWidget* window, const QString& skin, const QRect& place)
    : m_picture(new Image(window)), m_timer(new Timer(window, [this] { blink(); }))
{
    m_picture->setObjectName(QStringLiteral("Deng"));
    m_picture->setPictureSource([skin] { return Skin::picture(skin); });
    m_picture->setGeometry(place);
    m_timer->setInterval(1000);
    m_timer->setEnabled(true);
}

void Lamp::blink()
{
    // m_out starts false, so the first tick puts the lamp out.
    m_out = !m_out;
    m_picture->setVisible(!m_out);
    if (onBlink)
        onBlink(!m_out);
}
