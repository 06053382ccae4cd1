/*
 * Builds an edit panel over its window: the constructor sets the skin and place, hides the panel,
 * and sends every mouse move over the panel itself to unlightButtons. addBox and addButton add the
 * controls, with the buttons owned by m_buttons.
 */
#include "core/ui/EditPanel.h"

#include "core/ui/ControlStyle.h"

EditPanel::EditPanel(QWidget* window, const QString& skin, const QRect& place) : PictureBox(window)
{
    setObjectName(QStringLiteral("PicEdit"));
    setSkin(skin);
    setGeometry(place);
    onMove = [this](QMouseEvent*) { unlightButtons(); };
    hide();
}

LimitedLineBox* EditPanel::addBox(const QString& name, const QRect& place, const QColor& text)
{
    auto* box = new LimitedLineBox(this);
    box->setObjectName(name);
    ControlStyle::plainBox(box, ControlStyle::font(QStringLiteral("宋体"), 9), text, Qt::white);
    box->setGeometry(place);
    box->clear();
    return box;
}

HotButton& EditPanel::addButton(const QString& hotName, const QString& litName, const QRect& hot,
                                const QRect& lit, HotButton::Trigger trigger)
{
    auto button = std::make_unique<HotButton>(this, hotName, litName, trigger);
    // Handed a callback rather than the pixmap, so the lazily rendered skin is fetched only when
    // the button calls it.
    button->place(hot, lit, [this] { return picture(); });
    m_buttons.push_back(std::move(button));
    // The reference stays valid as m_buttons grows, since each button lives on the heap behind its
    // unique_ptr.
    return *m_buttons.back();
}

void EditPanel::unlightButtons()
{
    for (const auto& button : m_buttons)
        button->unlight();
}
