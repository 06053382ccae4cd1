#pragma once

#include "clippings/ClipStore.h"
#include "core/EditedRecord.h"
#include "core/ui/ControlArray.h"
#include "core/ui/HotArea.h"
#include "core/ui/HotButton.h"
#include "core/ui/Image.h"
#include "core/ui/KitWindow.h"
#include "core/ui/LimitedMemoBox.h"
#include "core/ui/MessageLabel.h"
#include "core/ui/MouseControls.h"
#include "core/ui/PictureBox.h"
#include "core/ui/Timer.h"

#include <QPoint>

// The style choices of the clipping editor, kept by the clippings window for
// the rest of the run and applied again at every opening (0: none yet).
struct ClipStyle
{
    int fontChoice = 0;  // 1-3: 9, 10 or 11 pt
    int colorChoice = 0; // 4-11: a colour of the style bar
};

// The clipping editor: one clipping of the store in a box of at most
// 1000 characters, a style bar of three font sizes and eight colours for the
// box, and a save button that writes the box back and closes the editor.
// Made anew for every edit by the clippings window, which owns it and drops
// it again once it has reported `saved`; saving is the only way out.
class ClipEditor : public KitWindow
{
    Q_OBJECT

public:
    // Loads the editor for clipping `index` of the store, placed 20 pixels
    // right of and 40 below the clippings window's top-left corner.
    ClipEditor(ClipStore& store, int index, ClipStyle& style, const QPoint& clippingsTopLeft);

    int index() const { return m_index; }

    LimitedMemoBox* TextWz;
    Label* LTs;
    Image* ImSave;
    Image* ImSaveB;
    PictureBox* PicZiB;
    PictureBox* PicWzTs;
    Timer* TimWzTs;
    // The eleven hot areas over the style bar: 1-3 font sizes, 4-11 colours.
    HotArea* LAn(int i) const { return m_lan(i); }

    // Shows the editor in front with the keyboard, the cursor in its box.
    void open();
    // Hides the save button's light and puts the style bar's frames back to black.
    void clearHoverMarks() override;
    void commandPressed(int) override {}
    // Applies style i of the bar to the box and keeps the choice.
    void chooseStyle(int i);
    // Writes the box as the clipping. On success the editor hides and reports
    // `saved`; on failure it stays open and tells why.
    bool save();

signals:
    // The clipping was written; its owner drops the editor.
    void saved(int index);

protected:
    // A close request saves, as the save button does.
    void closeRequested() override { save(); }

private:
    void applyStyle();
    void lanHover(int i);

    ClipStore& m_store;
    int m_index;
    EditedRecord<QString> m_edited;
    ClipStyle& m_style;
    ControlArray<HotArea> m_lan;
    MessageLabel* m_message;
    std::unique_ptr<HotButton> m_saveButton;
};
