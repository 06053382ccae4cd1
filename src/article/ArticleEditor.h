#pragma once

#include "article/ArticleStore.h"
#include "core/StoreResult.h"
#include "core/ui/BoxMarks.h"
#include "core/ui/ControlArray.h"
#include "core/ui/Controls.h"
#include "core/ui/FigureLine.h"
#include "core/ui/KitWindow.h"
#include "core/ui/LazyBoxes.h"
#include "core/ui/MessageLabel.h"

#include <memory>

// The article editor: the current tag's 40 sentences in up to three wordings
// each, in a grid of 120 one-line boxes, a test panel that previews an article
// built from the boxes as they stand, a help picture, and save-and-exit. It
// owns the article store; the boxes are the working copy of the tag and are
// handed to the store before every generation or save.
class ArticleEditor : public KitWindow
{
    Q_OBJECT

public:
    ArticleEditor();
    ~ArticleEditor() override;

    // Box k (1-120): wording (k - 1) / 40 + 1 of sentence (k - 1) % 40 + 1.
    TextBox* Lwz(int k) const
    {
        m_boxes.fill();
        return m_lwz(k);
    }
    PictureBox* PicEDIT; // the test panel
    MemoBox* TEdit;      // its preview box

    // Creates the store file when missing and loads the current tag.
    StoreResult ensureAndLoad();
    // Loads tag TagIndex into the boxes; on failure they keep their texts and
    // the editor shows why.
    StoreResult loadTag();
    // Writes the boxes into tag TagIndex; on failure the editor shows why.
    // Refused while a box holds a character the file cannot keep (that box
    // is named, focused and marked). Afterwards the boxes show what the file holds.
    StoreResult saveTag();
    // Builds an article from the boxes (unsaved edits included) into
    // GenArticle and the preview box, hides the help picture, and reports the
    // article (the main window shows it).
    void generateArticle();
    // One of the non-empty wordings, drawn at random; empty when all three are.
    static QString drawWording(const QString& first, const QString& second, const QString& third);

    void commandPressed(int index) override;

    const ArticleStore& store() const { return m_store; }
    // How many different articles the boxes give and how alike two are, as
    // they are typed.
    FigureLine* figures() const { return m_figures; }
    // How box k is marked (too long for its slot, or not storable).
    BoxMarks::Mark markOf(int k) const { return m_marks->markOf(k); }

signals:
    // An article was generated (possibly empty).
    void generated(const QString& article);
    // The tag was saved and the editor closed.
    void saved();

protected:
    // A close request saves and leaves, as the editor's own way out does.
    void closeRequested() override { saveAndLeave(); }

private:
    void showEvent(QShowEvent* e) override;
    void saveAndLeave();
    void fromStore();

    ControlArray<TextBox> m_lwz;
    MessageLabel* m_message;
    FigureLine* m_figures;
    ArticleStore m_store;
    LazyBoxes m_boxes;
    std::unique_ptr<BoxMarks> m_marks;
};
