#pragma once

#include "core/ui/HotArea.h"

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

// A picture button: an invisible hot area over a button drawn in its
// container's picture, and under it a lit copy of that part of the picture
// that shows while the mouse is over the area (the commands `An`/`AnB`, the
// rows' edit buttons, the save buttons of the edit panels). The hot area
// gets its tooltip the first time the mouse comes over it. The keyboard
// reaches the button too: Tab lights it as the mouse does, Enter or Space run
// it; screen readers know it as a push button named by its caption (or, while
// it has none, by its tooltip) and press it.
class HotButton
{
public:
    // What runs the button: the press, or a click (pressed and let go over it).
    enum class Trigger
    {
        Press,
        Click
    };

    // The light `litName`, hidden, under the hot area `hotName`, both in `container`.
    HotButton(QWidget* container, const QString& hotName, const QString& litName,
              Trigger trigger = Trigger::Press);
    ~HotButton();
    HotButton(const HotButton&) = delete;
    HotButton& operator=(const HotButton&) = delete;

    // Places the hot area and the light (usually the same rectangle); the light
    // is a lit copy of `face` under it, made the first time it shows.
    void place(const QRect& hot, const QRect& lit, std::function<QPixmap()> face);
    void place(const QRect& hot, std::function<QPixmap()> face) { place(hot, hot, std::move(face)); }
    void setTooltip(const QString& tooltip);
    // The button's name as its picture shows it.
    void setCaption(const QString& caption);

    HotArea* hot() const { return m_hot; }
    Image* lit() const { return m_lit; }
    void unlight() { m_lit->hide(); }

    // The mouse came over the button: onHover runs first (the owner puts out
    // the other lights), then the light goes on and the tooltip is set.
    std::function<void()> onHover;
    std::function<void()> onRun;

private:
    void hovered();
    void updateName();

    Image* m_lit;
    QPointer<HotArea> m_hot;
    QString m_tooltip;
    QString m_caption;
};
