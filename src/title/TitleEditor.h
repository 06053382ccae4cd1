#pragma once

#include "core/StoreResult.h"
#include "core/ui/BoxMarks.h"
#include "core/ui/ControlArray.h"
#include "core/ui/Controls.h"
#include "core/ui/FigureLine.h"
#include "core/ui/KitWindow.h"
#include "core/ui/LazyBoxes.h"
#include "core/ui/MessageLabel.h"
#include "title/TitleStore.h"

#include <memory>

// The title editor: the current tag's name and its 60 title phrases in a grid
// of one-line boxes, a test command that builds titles from the boxes as they
// stand, and save-and-exit. It owns the title store; the boxes are the working
// copy of the tag and are handed to the store before every generation or save.
class TitleEditor : public KitWindow
{
    Q_OBJECT

public:
    TitleEditor();
    ~TitleEditor() override;

    // Box k: 0 the tag's name, 1-60 the phrase slots.
    TextBox* LBT(int k) const
    {
        m_boxes.fill();
        return m_lbt(k);
    }
    Label* LBq;   // the tag's number
    Label* LBTxs; // the last test title

    // Creates the store file when missing, loads TagNames and the current tag.
    StoreResult ensureAndLoad();
    // Loads tag TagIndex into the boxes; on failure they keep their texts and
    // the editor shows why.
    StoreResult loadTag();
    // Writes the boxes into tag TagIndex and reloads TagNames; on failure the
    // editor shows why. Refused while the boxes hold another tag, and while a
    // box holds a character the file cannot keep (that box is named, focused
    // and marked). Afterwards the boxes show what the file holds.
    StoreResult saveTag();
    // Builds a title from the boxes (unsaved edits included) into GenTitle,
    // LBq and LBTxs, and reports it (the main window shows it).
    void generateTitle();
    // The picked phrase of the group whose first box is base (1, 11, ..., 51).
    QString drawPhrase(int base);

    void commandPressed(int index) override;

    const TitleStore& store() const { return m_store; }
    // How many different titles the boxes give, as they are typed.
    FigureLine* figures() const { return m_figures; }
    // How box k is marked (too long for its slot, or not storable).
    BoxMarks::Mark markOf(int k) const { return m_marks->markOf(k); }

signals:
    // A title was generated (possibly empty).
    void generated(const QString& title);
    // The tag was saved and the editor closed: TagNames holds the new names.
    void saved();

protected:
    // A close request saves and leaves, as the editor's own way out does.
    void closeRequested() override { saveAndLeave(); }

private:
    void showEvent(QShowEvent* e) override;
    bool holdsCurrentTag() const;
    void saveAndLeave();
    void fromStore();
    void showNumber();

    ControlArray<TextBox> m_lbt;
    MessageLabel* m_message;
    FigureLine* m_figures;
    TitleStore m_store;
    LazyBoxes m_boxes;
    std::unique_ptr<BoxMarks> m_marks;
};
