/*
 * Builds a clippings window from a row-list layout: a scrolling list on a 300 x 1417 canvas, a
 * lamp timer, a help picture with its own timer, and two buttons for help and exit. The
 * constructor sets up the skin, timers, help picture and buttons, hands row editing to openEdit,
 * and then places the window. Rows are ensured in showEvent before the base class shows the
 * window. buildRow adds nothing to a row, and openEdit only marks the row and disables the window.
 */
#include "clippings/blF.h"

#include "core/ui/WindowKit.h"

namespace {

// The count line at top 1403 and 13 high ends on row 1415, inside the 1417-pixel canvas.
const RowListLayout Layout{.viewport = QRect(4, 18, 172, 408),
                           .canvas = QSize(300, 1417),
                           .canvasSkin = QStringLiteral("clippings_list"),
                           .canvasBackColor = QColor(0x40, 0x40, 0x40),
                           .scrollBar = QRect(181, 229, 8, 151),
                           .firstRowTop = 2,
                           .editButton = QRect(2, 2, 17, 13),
                           .editHighlightDrop = 1,
                           .editTooltip = QStringLiteral("编辑第<%1>个链接"),
                           .countLine = QRect(10, 1403, 155, 13),
                           .countFont = ControlStyle::font(QStringLiteral("黑体"), 9),
                           .countColor = QColor(0xFF, 0xFF, 0x80),
                           .lamp = QRect(181, 13, 7, 35),
                           .editPanel = QPoint(0, 0)};

} // namespace

blF::blF(const QPoint& mainTopLeft)
    : KitWindow(QStringLiteral("blF"), {.moveToCornerFirst = true, .colorKey = true}),
      m_list(this, Layout, [this](int row, int top) { buildRow(row, top); })
{
    setSkin(QStringLiteral("clippings"));
    LoadGY();
    // The lamp ticks every 1000 ms from construction on.
    TimDeng = new Timer(this, [this] { m_list.lampTick(); });
    TimDeng->setInterval(1000);
    TimDeng->setEnabled(true);
    // Disabled at start; once enabled, HelpStep runs every 20 ms.
    TimHlp = new Timer(this, [this] { HelpStep(this); });
    TimHlp->setInterval(20);
    TimHlp->setEnabled(false);

    // A child of the list's Pic0, so it lies over the list; a press on it closes help.
    PicHlp = new PictureBox(m_list.Pic0);
    PicHlp->setObjectName(QStringLiteral("PicHlp"));
    PicHlp->setGeometry(21, 20, 150, 105);
    PicHlp->onDown = [this](QMouseEvent*) { HelpClose(this); };
    PicHlp->hide();

    // Captions are indexed from 1, with entry 0 empty, matching the indexes An_Down receives.
    createButtons(2, {QString(), QStringLiteral("帮助"), QStringLiteral("退出")});
    ButtonCount = 2;
    GYAn(1, 134, 1, 16, 14);
    GYAn(2, 153, 1, 16, 14);
    m_list.onEdit = [this](int row) { openEdit(row); };

    PlaceWindow(this, mainTopLeft.x() + 430, mainTopLeft.y() - 50, 240, 487);
    ShuTop();
}

void blF::ShuTop()
{
    (void)m_store.ShuTop();
    m_list.LTs->setText(m_store.LTs());
}

void blF::showEvent(QShowEvent* e)
{
    // The rows exist before the base class shows the window, so they are there when it is first
    // drawn.
    m_list.ensureRows();
    KitWindow::showEvent(e);
}

// Both arguments are ignored, so the row callback adds no controls.
void blF::buildRow(int, int) {}

void blF::Off_mk()
{
    AnOff();
    m_list.clearMarks();
}

void blF::An_Down(int index)
{
    // 1 toggles help. 2 hides the help picture before the window, so help is not still showing
    // when the window is shown again. Any other index does nothing.
    switch (index) {
    case 1:
        HelpToggle(this);
        break;
    case 2:
        PicHlp->hide();
        hide();
        break;
    default:
        break;
    }
}

void blF::openEdit(int row)
{
    // Help is hidden and the row marked as being edited before the window is disabled.
    PicHlp->hide();
    m_list.markEditing(row);
    // The clipping editor takes over; this window rests until it saves.
    setEnabled(false);
}
