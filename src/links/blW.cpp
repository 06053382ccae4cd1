/*
 * Sets up a links window on a KitWindow: a row list laid out by Layout, a lamp timer ticking every
 * second, a stopped help timer, a help picture over the list and a hidden edit picture. The
 * constructor places the window beside the main window's given top-left and fills the count line
 * through ShuTop. The list builds its rows only when the window is about to show, and buildRow
 * adds nothing to them.
 */
#include "links/blW.h"

#include "core/ui/WindowKit.h"

namespace {

const RowListLayout Layout{.viewport = QRect(5, 19, 172, 406),
                           .canvas = QSize(300, 1417),
                           .canvasSkin = QStringLiteral("links_list"),
                           .scrollBar = QRect(181, 229, 8, 151),
                           .firstRowTop = 1,
                           .editButton = QRect(1, 1, 18, 13),
                           .editHighlightDrop = 1,
                           .editTooltip = QStringLiteral("编辑第<%1>个链接"),
                           .countLine = QRect(10, 1403, 155, 13),
                           .countFont = ControlStyle::font(QStringLiteral("宋体"), 9),
                           .countColor = QColor(0x80, 0xFF, 0xFF),
                           .lamp = QRect(183, 14, 7, 35),
                           .editPanel = QPoint(25, 18)};

} // namespace

blW::blW(const QPoint& mainTopLeft)
    : KitWindow(QStringLiteral("blW"), {.moveToCornerFirst = true, .colorKey = true}),
      m_list(this, Layout, [this](int row, int top) { buildRow(row, top); })
{
    setSkin(QStringLiteral("links"));
    LoadGY();
    TimDeng = new Timer(this, [this] { m_list.lampTick(); });
    TimDeng->setInterval(1000);
    TimDeng->setEnabled(true);
    TimHlp = new Timer(this, [this] { HelpStep(this); });
    TimHlp->setInterval(20);
    TimHlp->setEnabled(false);

    // Parented to the list's Pic0 rather than the window, unlike PicEdit below.
    PicHlp = new PictureBox(m_list.Pic0);
    PicHlp->setObjectName(QStringLiteral("PicHlp"));
    PicHlp->setGeometry(21, 0, 150, 130);
    PicHlp->onDown = [this](QMouseEvent*) { HelpClose(this); };
    PicHlp->hide();
    PicEdit = new PictureBox(this);
    PicEdit->setObjectName(QStringLiteral("PicEdit"));
    PicEdit->resize(212, 94);
    PicEdit->hide();

    createButtons(2, {QString(), QStringLiteral("帮助"), QStringLiteral("退出")});
    ButtonCount = 2;
    GYAn(1, 134, 1, 16, 14);
    GYAn(2, 153, 1, 16, 14);
    m_list.onEdit = [this](int row) { openEdit(row); };

    // A main window at (100, 200) puts this one at (530, 150), 239 by 487.
    PlaceWindow(this, mainTopLeft.x() + 430, mainTopLeft.y() - 50, 239, 487);
    ShuTop();
}

void blW::ShuTop()
{
    (void)m_store.ShuTop();
    m_list.LTs->setText(m_store.LTs());
}

void blW::showEvent(QShowEvent* e)
{
    // Rows are ensured before the base class handles the show, so they exist when the window first
    // appears.
    m_list.ensureRows();
    KitWindow::showEvent(e);
}

void blW::buildRow(int, int) {}

void blW::Off_mk()
{
    AnOff();
    m_list.clearMarks();
}

void blW::An_Down(int index)
{
    // Index 2 hides the help picture explicitly, because a child left shown would come back when
    // the window is shown again. Any other index does nothing.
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

void blW::openEdit(int row)
{
    // Help is put away before the edit picture opens over the row, so the two never show at once.
    PicHlp->hide();
    m_list.openPanel(row, PicEdit);
}
