#include "core/ui/HotButton.h"

#include "core/ui/OpenComposition.h"
#include "core/ui/Skin.h"

HotButton::HotButton(QWidget* container, const QString& hotName, const QString& litName, Trigger trigger)
    : m_lit(new Image(container)), m_hot(new HotArea(container))
{
    OpenComposition::follow();
    m_lit->setObjectName(litName);
    m_lit->hide();
    m_hot->setObjectName(hotName);
    m_hot->show();
    m_hot->onMove = [this](QMouseEvent*) { hovered(); };
    const auto run = [this] {
        // A picture button takes no focus, so a composition still open in the
        // box being saved would be lost: it goes into the box first.
        OpenComposition::commit();
        if (onRun)
            onRun();
    };
    // The keyboard and screen readers run what the mouse runs.
    m_hot->onActivate = run;
    m_hot->onKeyboardFocusIn = [this] { hovered(); };
    m_hot->onKeyboardFocusOut = [this] { unlight(); };
    if (trigger == Trigger::Press) {
        m_hot->onDown = [run](QMouseEvent*) { run(); };
    } else {
        // The press stays with the hot area; the release over it makes the click.
        m_hot->onUp = [this, run](QMouseEvent* e) {
            if (m_hot->rect().contains(e->position().toPoint()))
                run();
        };
    }
}

HotButton::~HotButton()
{
    // The hot area usually outlives the button by a moment (its window goes
    // after the window's buttons), and may still lose the focus then.
    if (m_hot) {
        m_hot->onActivate = {};
        m_hot->onKeyboardFocusIn = {};
        m_hot->onKeyboardFocusOut = {};
        m_hot->onDown = {};
        m_hot->onUp = {};
        m_hot->onMove = {};
    }
}

void HotButton::place(const QRect& hot, const QRect& lit, std::function<QPixmap()> face)
{
    m_hot->setGeometry(hot);
    m_lit->setGeometry(lit);
    m_lit->setPictureSource([face = std::move(face), lit] { return Skin::lit(face(), lit); });
    m_hot->raise();
    m_lit->hide();
}

void HotButton::hovered()
{
    if (onHover)
        onHover();
    m_lit->show();
    if (!m_tooltip.isEmpty())
        m_hot->setToolTip(m_tooltip);
}

void HotButton::setTooltip(const QString& tooltip)
{
    m_tooltip = tooltip;
    m_hot->setAccessibleDescription(tooltip);
    updateName();
}

void HotButton::setCaption(const QString& caption)
{
    m_caption = caption;
    updateName();
}

void HotButton::updateName()
{
    m_hot->setAccessibleName(m_caption.isEmpty() ? m_tooltip : m_caption);
}
