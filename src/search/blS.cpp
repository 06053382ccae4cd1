/*
 * Builds the keyword search window on the kit window base. It is skinned and colour-keyed, with a
 * RowList laid out by Layout, a one-second lamp timer, a 20 ms help timer that starts off, and a
 * help picture and an edit panel that both start hidden. Its two buttons are help and exit; exit
 * and a close request only hide the window. The constructor places the window relative to the main
 * window and loads the keywords through ShuTop. Rows are built when the window is shown.
 */
#include "search/blS.h"

#include "core/ui/WindowKit.h"

namespace {

const RowListLayout Layout{.viewport = QRect(4, 19, 173, 406),
                           .canvas = QSize(300, 1417),
                           .canvasSkin = QStringLiteral("search_list"),
                           .scrollBar = QRect(180, 230, 8, 151),
                           .firstRowTop = 1,
                           .editButton = QRect(1, 1, 17, 13),
                           .editHighlightDrop = 0,
                           .editTooltip = QStringLiteral("编辑第<%1>搜索词"),
                           .countLine = QRect(10, 1403, 156, 13),
                           .countFont = ControlStyle::font(QStringLiteral("黑体"), 9),
                           .countColor = QColor(0x80, 0xFF, 0xFF),
                           .lamp = QRect(181, 14, 7, 35),
                           .editPanel = QPoint(23, 19)};

} // namespace

blS::blS(const QPoint& mainTopLeft)
    : KitWindow(QStringLiteral("blS"), {.moveToCornerFirst = true, .colorKey = true}),
      m_list(this, Layout, [this](int row, int top) { buildRow(row, top); })
{
    setSkin(QStringLiteral("search"));
    LoadGY();
    TimDeng = new Timer(this, [this] { m_list.lampTick(); });
    TimDeng->setInterval(1000);
    TimDeng->setEnabled(true);
    TimHlp = new Timer(this, [this] { HelpStep(this); });
    TimHlp->setInterval(20);
    TimHlp->setEnabled(false);

    PicHlp = new PictureBox(m_list.Pic0);
    PicHlp->setObjectName(QStringLiteral("PicHlp"));
    PicHlp->setGeometry(0, 0, 173, 85);
    PicHlp->onDown = [this](QMouseEvent*) { HelpClose(this); };
    PicHlp->hide();
    PicEdit = new PictureBox(this);
    PicEdit->setObjectName(QStringLiteral("PicEdit"));
    PicEdit->resize(212, 76);
    PicEdit->hide();

    createButtons(2, {QString(), QStringLiteral("帮助"), QStringLiteral("退出")});
    // Index 0 has no caption; buttons 1 and 2 are help and exit, the two cases An_Down handles.
    ButtonCount = 2;
    GYAn(1, 134, 1, 16, 14);
    GYAn(2, 153, 1, 16, 14);
    m_list.onEdit = [this](int row) { openEdit(row); };

    // Places the window 430 px right of and 50 px above the main window's top-left corner, at 244
    // by 500.
    PlaceWindow(this, mainTopLeft.x() + 430, mainTopLeft.y() - 50, 244, 500);
    ShuTop();
}

void blS::ShuTop()
{
    (void)m_store.ShuTop();
    m_list.LTs->setText(m_store.LTs());
}

void blS::showEvent(QShowEvent* e)
{
    // Rows are built before the base class shows the window, so the first show already has them.
    m_list.ensureRows();
    KitWindow::showEvent(e);
}

void blS::buildRow(int, int) {}

void blS::Off_mk()
{
    AnOff();
    m_list.clearMarks();
}

void blS::An_Down(int index)
{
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

void blS::openEdit(int row)
{
    PicHlp->hide();
    m_list.openPanel(row, PicEdit);
}
