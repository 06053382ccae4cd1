#include "clippings/ClippingsWindow.h"

#include "core/ui/ControlStyle.h"
#include "core/ui/CopyConfirmPopup.h"
#include "core/ui/KeyboardHandover.h"
#include "core/ui/WindowOps.h"

namespace {

const CollectionLook Look{
    .name = QStringLiteral("blF"),
    .skin = QStringLiteral("clippings"),
    .size = QSize(240, 487),
    .list = {.viewport = QRect(4, 18, 172, 408),
             .canvasSkin = QStringLiteral("clippings_list"),
             .canvasBackColor = QColor(0x40, 0x40, 0x40),
             .scrollBar = QRect(181, 229, 8, 151),
             .firstRowTop = 2,
             .editButton = QRect(2, 2, 17, 13),
             .editHighlightDrop = 1,
             .editTooltip = QStringLiteral("编辑第<%1>个链接"),
             .countLine = QRect(10, 1403, 155, 13),
             .countNoun = QStringLiteral("个文章"),
             .countColor = QColor(0xFF, 0xFF, 0x80),
             .lamp = QRect(181, 13, 7, 35),
             .editPanel = QPoint(0, 0)},
    .helpSkin = QStringLiteral("clippings_help"),
    .help = QRect(21, 20, 150, 105),
};

const QColor RowText(0x40, 0x40, 0x40);
const QColor RowHover(0x96, 0x96, 0x32);
const QColor White(0xFF, 0xFF, 0xFF);

// The copy popup lies beside the clicked row as the window shows it: this far below the window's top,
// plus the row's top on the canvas, less the scroll value.
constexpr int PopupDrop = 17;

void styleRow(ReadOnlyLine& box)
{
    ControlStyle::plainBox(&box, ControlStyle::font(QStringLiteral("宋体"), 9), RowText, White);
    box.setAlignment(Qt::AlignCenter);
    box.clear();
}

} // namespace

ClippingsWindow::ClippingsWindow(const QPoint& mainTopLeft)
    : CollectionWindow(Look), m_textWz(m_list.PicB, styleRow)
{
    setWindowTitle(QStringLiteral("文章收藏"));
    m_textWz(0)->setObjectName(QStringLiteral("TextWz0"));

    // Why the file could not be read, over the top of the list it is about.
    const QRect viewport = Look.list.viewport;
    m_message->setPlace(QRect(viewport.topLeft(), QSize(viewport.width(), 14)), MessageLabel::Grow::Down);
    m_message->onDown = [this](QMouseEvent*) { m_message->clearMessage(); };

    placeBesideMain(mainTopLeft);
    ensureAndLoad();
}

ClippingsWindow::~ClippingsWindow()
{
    delete m_editor;
}

void ClippingsWindow::ensureAndLoad()
{
    // Every step is tried; the first failure is told over the list.
    (void)m_message->report(m_store.ensureAndLoad());
    // Counted here only: a save leaves the line as it is.
    m_list.showCount(m_store.usedCount());
    if (m_list.rowsBuilt())
        for (int p = 1; p <= ClipStore::ClipCapacity; ++p)
            showRow(p);
}

void ClippingsWindow::buildRow(int row, int top)
{
    ReadOnlyLine* box = m_textWz.load(row);
    box->setObjectName(QStringLiteral("TextWz%1").arg(row));
    box->setAccessibleName(QStringLiteral("第%1行·收藏文章").arg(row));
    box->setGeometry(21, top, 150, 13);
    box->show();
    box->onMove = [this, row](QMouseEvent*) { rowHover(row); };
    box->onUp = [this, row, box](QMouseEvent* e) {
        // A click: pressed and let go over the row.
        if (box->rect().contains(e->position().toPoint()))
            rowClick(row);
    };
    // From the keyboard, Enter, Space or Ctrl+C copy it as the click does.
    box->onActivate = [this, row] { rowClick(row); };
    m_list.frameBox(box);
    // Only the editor changes a clipping: a row is for reading and copying.
    showRow(row);
}

void ClippingsWindow::showRow(int row)
{
    TextBox* box = m_textWz(row);
    // A clipping wider than its row shows its beginning.
    box->setText(m_store.records()[row]);
}

void ClippingsWindow::rowHover(int row)
{
    TextBox* box = m_textWz(row);
    // A clipping longer than its row shows whole in its tooltip.
    if (box->text().isEmpty())
        box->setToolTip(QString());
    else
        box->setToolTip(ControlStyle::isCut(box) ? ControlStyle::wholeTextTip(box->text())
                                                 : QStringLiteral("复制"));
    // The black frames again, the edit buttons left as they are, and this row marked.
    m_list.PicB->outlines().clearMarks();
    m_list.markBox(box, RowHover);
}

void ClippingsWindow::rowClick(int row)
{
    TextBox* box = m_textWz(row);
    if (box->text().isEmpty())
        return;
    const int rowTopInWindow = PopupDrop + m_list.rowTop(row) - m_list.VScroll1->value();
    copyAndConfirm(box->text(), pos() + QPoint(0, rowTopInWindow));
}

void ClippingsWindow::openEdit(int row)
{
    if (m_list.Editing)
        return;
    PicHlp->hide();
    m_editedClip = row;
    // The clipping editor takes over; this window rests until it saves.
    setEnabled(false);
    m_editor = new ClipEditor(m_store, row, m_style, pos());
    connect(m_editor, &ClipEditor::saved, this, [this](int p) { editorSaved(p); });
    m_editor->open();
    // Its save gives the keyboard back to the row's edit button.
    KeyboardHandover::returnOnHide(m_editor, m_list.An1(row));
    m_list.markEditing(row);
}

void ClippingsWindow::editorSaved(int row)
{
    PicHlp->hide();
    // The row shows what the file now holds; the count line keeps its start-up count.
    if (m_list.rowsBuilt())
        showRow(row);
    ClipEditor* done = m_editor;
    m_editor = nullptr;
    if (done) {
        done->hide();
        // It is still inside its own click handler.
        done->deleteLater();
    }
    setEnabled(true);
    // The list stays where it was, with the row whole in view.
    m_list.scrollTo(m_list.An1(row));
    m_list.markEditing(0);
    m_editedClip = 0;
}
