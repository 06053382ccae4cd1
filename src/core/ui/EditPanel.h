#pragma once

#include "core/ui/HotButton.h"
#include "core/ui/LimitedLineBox.h"
#include "core/ui/MouseControls.h"
#include "core/ui/PictureBox.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

// An edit panel `PicEdit`: a picture laid over its window with the text
// boxes a record is edited in and its buttons (a save button at least),
// which light under the mouse; a move over the panel itself puts their
// lights out. Hidden until the window opens it.
class EditPanel : public PictureBox
{
public:
    EditPanel(QWidget* window, const QString& skin, const QRect& place);

    // A one-line box in the panel's font and the given text colour, on white.
    LimitedLineBox* addBox(const QString& name, const QRect& place, const QColor& text);
    // A button of the panel; its light is a lit copy of the panel's picture.
    HotButton& addButton(const QString& hotName, const QString& litName, const QRect& hot, const QRect& lit,
                         HotButton::Trigger trigger = HotButton::Trigger::Press);
    HotButton& button(int i) const { return *m_buttons.at(i); }
    void unlightButtons();

private:
    std::vector<std::unique_ptr<HotButton>> m_buttons;
};
