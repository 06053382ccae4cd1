#pragma once

#include "core/ui/ControlStyle.h"
#include "core/ui/HotButton.h"
#include "core/ui/Image.h"
#include "core/ui/Lamp.h"
#include "core/ui/MessageLabel.h"
#include "core/ui/MouseControls.h"
#include "core/ui/PictureBox.h"

#include <QFont>
#include <QScrollBar>
#include <functional>

class KitWindow;

// Where the parts of a collection window's list lie, in pixels.
struct RowListLayout
{
    QRect viewport;             // `Pic0`, in the window
    QSize canvas = {300, 1417}; // `PicB`, inside the viewport at (0, -scroll value)
    QString canvasSkin;         // the list picture
    QColor canvasBackColor;     // invalid: none
    QRect scrollBar;            // `VScroll1`, in the window
    int firstRowTop = 1;        // row i lies at firstRowTop + 14 * (i - 1) on the canvas
    QRect editButton;           // `An1(1)` on the canvas; row i's lies 14 * (i - 1) lower
    int editHighlightDrop = 0;  // `An1B(i)` lies this many pixels below `An1(i)`
    QString editTooltip;        // tooltip of `An1(i)`, "%1" standing for i
    QRect countLine;            // `LTs` on the canvas
    QString countNoun;          // what the count line counts ("个网址", ...)
    QFont countFont = ControlStyle::font(QStringLiteral("黑体"), 9);
    QColor countColor = {0x80, 0xFF, 0xFF};
    QRect lamp;       // `Deng`, in the window
    QPoint editPanel; // the edit panel of row i, in the window: left, and
                      // top = row i's top on the canvas + y - scroll value
};

// The scrolling column of 100 rows the collection windows share: the viewport
// `Pic0`, the canvas `PicB` that the scroll bar `VScroll1` moves, rows 14
// pixels apart made from a template, each with its edit button `An1(i)` and
// highlight `An1B(i)`, black frames around the row boxes a window names, the
// count line `LTs` under the last row, the edit panel laid over a row, and the
// lamp `Deng` that blinks the edit button of the row being edited.
//
// The rows' controls are made when the window first shows (or a row is first
// asked for): until then the window's store holds the texts they will show.
class RowList
{
public:
    static constexpr int RowCount = 100;
    static constexpr int RowPitch = 14;

    // Makes the window's own controls of row i on the canvas, at the row's top.
    using BuildRow = std::function<void(int row, int top)>;

    RowList(KitWindow* window, const RowListLayout& layout, BuildRow buildRow);

    PictureBox* Pic0;
    PictureBox* PicB;
    QScrollBar* VScroll1;
    Label* LTs;

    const RowListLayout& layout() const { return m_layout; }
    int rowTop(int row) const { return m_layout.firstRowTop + RowPitch * (row - 1); }

    // Makes the rows if they are not made yet.
    void ensureRows();
    bool rowsBuilt() const { return m_built; }
    Image* An1(int row)
    {
        ensureRows();
        return m_editButtons.at(row - 1)->hot();
    }
    Image* An1B(int row)
    {
        ensureRows();
        return m_editButtons.at(row - 1)->lit();
    }
    // Frames the box (a row control on the canvas) in black at rest; called
    // while the rows are made.
    void frameBox(const QWidget* box) { m_framed.append(box->geometry()); }
    // A coloured frame around the box until the marks are cleared.
    void markBox(const QWidget* box, const QColor& color);
    // The list's part of clearHoverMarks: the black frames again and every edit
    // button's highlight hidden.
    void clearMarks();

    // Scrolls the list so that `control`, when it is on the canvas, shows
    // whole in the viewport (the keyboard brought the focus to it).
    void scrollTo(const QWidget* control);
    // The mouse wheel turned over the list or its scroll bar (`angle` in
    // eighths of a degree, up positive): the desktop's lines per notch (three
    // unless it says otherwise), a row each. Nothing while a row is edited.
    void wheelTurned(int angle);

    // The count line: "已搜藏" + used + noun + "，剩余" + (100 - used) + "个".
    void showCount(int used);

    // Called on a press on An1(i); the window opens its editing of row i.
    std::function<void(int row)> onEdit;
    // Called when an edit ends (the panel closes, or the row is unmarked).
    std::function<void()> onEditEnded;

    // The row being edited: EditRow is the row last edited (some windows keep
    // it after the edit), Editing whether an edit is open now.
    int EditRow = 0;
    bool Editing = false;
    // Marks row i as being edited (its edit button blinks with the lamp)
    // without touching the rows; row 0 ends the edit.
    void markEditing(int row);
    // Opens the edit panel over row i: the rows and the scroll bar are
    // disabled, the panel is placed over the row as the list is scrolled and
    // shown, solid also where it reaches past the window's picture.
    void openPanel(int row, QWidget* panel);
    // Closes it again: rows and scroll bar enabled, panel hidden, the list
    // where it was with the row in view (a focus in the panel goes back to
    // the row's edit button). EditRow becomes 0 when `forgetRow`, else it
    // keeps the row.
    void closePanel(QWidget* panel, bool forgetRow);
    // Where the edit panel of a row goes at the present scroll value.
    QPoint panelPlace(int row) const;
    // Rows (every control on the canvas but the count line) and the scroll bar.
    void setRowsEnabled(bool enabled);

    // Puts the window's message line beside the edit panel `panel` while it is
    // open (under it, or above it where there is more room), else over the
    // foot of the list; wherever it lies it is solid and reads in full.
    void placeMessage(MessageLabel* message, const QWidget* panel) const;

    // The lamp; the edit button of the row being edited blinks with it.
    Lamp& lamp() { return m_lamp; }

private:
    KitWindow* m_window;
    RowListLayout m_layout;
    BuildRow m_buildRow;
    bool m_built = false;
    std::vector<std::unique_ptr<HotButton>> m_editButtons; // row i's at i - 1
    QList<QRect> m_framed;
    Lamp m_lamp;
    double m_wheelPixels = 0; // turned but not yet scrolled
};
