#pragma once

#include "core/EditedRecord.h"
#include "core/JoinedTexts.h"
#include "core/StoreResult.h"
#include "core/ui/BoxMarks.h"
#include "core/ui/ControlArray.h"
#include "core/ui/FigureLine.h"
#include "core/ui/KitWindow.h"
#include "core/ui/LazyBoxes.h"
#include "core/ui/MessageLabel.h"
#include "core/ui/MouseControls.h"

#include <QStringList>
#include <functional>
#include <memory>

// Where an editor of one tag puts its parts, and what its boxes hold.
struct TagEditorLayout
{
    // The slots of a tag the boxes hold, first to last, each keeping `width`
    // characters; member 0 of the box array is hidden unless it is one of them.
    struct Boxes
    {
        int first;
        int last;
        int width;
    };
    // The strip where a problem is told, on up to `lines` lines, and where
    // the line of figures stands while none is.
    struct Strip
    {
        QRect message;
        int lines;
        QRect figures;
    };

    QString name;    // object name
    QString skin;    // the window's picture
    QSize size;      // centred on the screen
    QString boxName; // the boxes' object names: boxName + k
    Boxes boxes;
    std::function<QRect(int k)> boxPlace;
    // Box k as the window names it in a message, and what the editor holds ("标题", "文章").
    std::function<QString(int k)> boxNoun;
    QString noun;
    Strip strip;
};

// What the posting log says of a tag's texts, added to an editor's figure
// line ("已发布 15 种，还有 6 种没发布过"); empty adds nothing. The owner
// that has the log gives it.
using PostedFigure = std::function<QString(int tag, const JoinedTexts& texts)>;

// An editor of one tag's slots, as the title and the article editor are: a
// grid of one-line boxes that is the working copy of the tag, loading a tag,
// saving it and save-and-leave; a message line where problems are told, with
// a line of figures in its stead while there is none; boxes marked while
// the save would cut them or could not store them. The boxes take the
// working copy's texts when the editor next shows, not at every load.
class TagEditor : public KitWindow
{
    Q_OBJECT

public:
    ~TagEditor() override;

    // Box k, filled with the working copy first if it waits for it.
    TextBox* box(int k) const
    {
        m_boxes.fill();
        return m_box(k);
    }

    // Creates the store file when missing and loads the editor's tag (1 at first).
    StoreResult ensureAndLoad();
    // Makes `tag` the editor's tag and loads it into the boxes; on failure
    // they keep their texts and the editor shows why.
    StoreResult loadTag(int tag);
    // Writes the boxes into the editor's tag; on failure the editor shows
    // why. Refused while the boxes hold another tag (its last load failed)
    // and while a box holds a character the file cannot keep (that box is
    // named, focused and marked), and, the first time, when another program
    // changed the tag in the file since the boxes were loaded (see
    // EditedRecord). Afterwards the boxes show what the file holds.
    StoreResult save();
    // The store's file changed on disk: an editor that is not open loads its
    // tag again (its working copy is what generation reads); an open one
    // keeps what is typed, and its save tells of the change. The load's
    // failure, shown in the editor and given back.
    StoreResult reloadUnlessOpen();
    // Builds a text from the boxes as they stand (unsaved edits included),
    // shows it in the editor and reports it through `generated`.
    virtual QString generate() = 0;
    // Starts editing `tag`: shows the editor, loads the tag, generates from
    // it and gives it the keyboard with the cursor in box 1. The load's failure is shown in the
    // editor and given back.
    StoreResult open(int tag);

    // The tag the editor is for, and whether its boxes hold it.
    int tag() const { return m_tag; }
    bool holdsTag() const { return m_loadedTag == m_tag; }

    // What the boxes add up to, as they are typed.
    FigureLine* figures() const { return m_figures; }
    // How box k is marked (too long for its slot, or not storable).
    BoxMarks::Mark markOf(int k) const { return m_marks->markOf(k); }

signals:
    // A text was generated (possibly empty).
    void generated(const QString& text);
    // The tag was saved and the editor closed.
    void saved();

protected:
    explicit TagEditor(const TagEditorLayout& layout);

    // The editor's store: its ensure step, loading and saving a tag's texts
    // (entries first to last of a list indexed by slot).
    virtual StoreResult ensureStore() = 0;
    virtual StoreResult loadFromStore(int tag, QStringList& texts) = 0;
    // `expected`: the tag as the boxes were loaded (see EditedRecord).
    virtual StoreResult saveToStore(int tag, const QStringList& texts,
                                    const std::optional<QStringList>& expected) = 0;
    virtual QString storePath() const = 0;
    // Why a save of boxes that hold `loadedTag` (0: none) into the editor's tag is refused.
    virtual QString staleReason(int loadedTag) const = 0;
    // The line of figures for these texts.
    virtual QString figuresLine(const QStringList& texts) const = 0;
    // Before the editor hides after a save.
    virtual void leaving() {}

    // The working copy with whatever was typed into the boxes.
    const QStringList& texts() const
    {
        m_boxes.toTexts();
        return m_texts;
    }
    // After a failed load the boxes may hold another tag, and the save will
    // not put them over this one: the tag is read instead and the user asked
    // to check it. Otherwise saves, and on success hides and reports `saved`.
    void saveAndLeave();
    // A close request saves and leaves, as the editor's own way out does.
    void closeRequested() override { saveAndLeave(); }
    void showEvent(QShowEvent* e) override;

private:
    // The store as EditedRecord sees it.
    struct StoreAccess
    {
        TagEditor& editor;
        StoreResult save(int tag, const QStringList& texts, const std::optional<QStringList>& expected)
        {
            return editor.saveToStore(tag, texts, expected);
        }
        StoreResult load(int tag, QStringList& texts) { return editor.loadFromStore(tag, texts); }
    };

    // The working copy shows in the boxes (now while the editor shows).
    void showTexts();
    // The boxes hold `tag` as the file has it now.
    void loaded(int tag);

    MessageLabel* m_message;
    TagEditorLayout m_layout;
    QStringList m_texts; // the working copy, indexed by slot
    int m_tag = 1;
    int m_loadedTag = 0;
    EditedRecord<QStringList> m_edited;
    ControlArray<TextBox> m_box;
    LazyBoxes m_boxes;
    std::unique_ptr<BoxMarks> m_marks;
    FigureLine* m_figures;
};
