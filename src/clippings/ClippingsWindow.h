#pragma once

#include "clippings/ClipEditor.h"
#include "clippings/ClipStore.h"
#include "core/ui/CollectionWindow.h"
#include "core/ui/ControlArray.h"
#include "core/ui/ReadOnlyBox.h"

#include <QPoint>
#include <QPointer>

// The clippings window: the 100 clippings in a scrolling list; a click on a row copies the whole clipping,
// the edit button of a row opens the clipping editor on it. Created hidden at start-up and placed once beside
// where the main window then stands; shown and hidden by the main window.
//
// It owns the clipping store and lends it to the editor, which it makes anew for every edit and drops again
// once the editor has saved; while the editor is open this window rests and the edited row's button blinks.
class ClippingsWindow : public CollectionWindow
{
    Q_OBJECT

public:
    explicit ClippingsWindow(const QPoint& mainTopLeft);
    ~ClippingsWindow() override;

    // Row p's box: clipping p as loaded or last saved, or whatever was typed into it since.
    TextBox* TextWz(int p)
    {
        m_list.ensureRows();
        return m_textWz(p);
    }

    void ensureAndLoad() override;

    // The clipping being edited (0: none), and whether its editor is open.
    int editedClip() const { return m_editedClip; }
    bool editorOpen() const { return m_list.Editing; }
    // The open editor; null when none is open (it is gone once it has saved).
    ClipEditor* editor() const { return m_editor; }
    const ClipStyle& styleChoice() const { return m_style; }

    const ClipStore& store() const { return m_store; }

protected:
    void buildRow(int row, int top) override;
    void openEdit(int row) override;

private:
    void rowHover(int row);
    void rowClick(int row);
    void editorSaved(int row);
    void showRow(int row);

    ClipStore m_store;
    ClipStyle m_style;
    ControlArray<ReadOnlyLine> m_textWz;
    QPointer<ClipEditor> m_editor;
    int m_editedClip = 0;
};
