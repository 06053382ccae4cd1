/*
 * Builds the account window on a kit window: a row list whose lamp ticks every second, a 20 ms
 * help timer that starts off, a help picture on the list's Pic0 and a hidden edit panel, and four
 * command buttons. It then places the window and fills the list's LTs line from the store. The
 * list's rows are made only on first show, and buildRow adds nothing to them. Button 1 toggles
 * help, button 2 hides help and the window, and the list's edit callback opens the panel over a
 * row.
 */
#include "accounts/blY.h"

#include "core/ui/WindowKit.h"

namespace {

const RowListLayout Layout{.viewport = QRect(6, 32, 231, 393),
                           .canvas = QSize(300, 1418),
                           .canvasSkin = QStringLiteral("accounts_list"),
                           .scrollBar = QRect(241, 229, 8, 151),
                           .firstRowTop = 1,
                           .editButton = QRect(213, 1, 17, 13),
                           .editHighlightDrop = 0,
                           .editTooltip = QStringLiteral("编辑第<%1>信息"),
                           .countLine = QRect(23, 1403, 185, 13),
                           .countFont = ControlStyle::font(QStringLiteral("黑体"), 9),
                           .countColor = QColor(0x80, 0xFF, 0xFF),
                           .lamp = QRect(243, 13, 7, 35),
                           .editPanel = QPoint(7, 32)};

} // namespace

blY::blY(const QPoint& mainTopLeft)
    : KitWindow(QStringLiteral("blY"), {.moveToCornerFirst = true, .colorKey = true}),
      m_list(this, Layout, [this](int row, int top) { buildRow(row, top); })
{
    setSkin(QStringLiteral("accounts"));
    LoadGY();
    TimDeng = new Timer(this, [this] { m_list.lampTick(); });
    TimDeng->setInterval(1000);
    TimDeng->setEnabled(true);
    TimHlp = new Timer(this, [this] { HelpStep(this); });
    TimHlp->setInterval(20);
    TimHlp->setEnabled(false);

    PicHlp = new PictureBox(m_list.Pic0);
    PicHlp->setObjectName(QStringLiteral("PicHlp"));
    PicHlp->setGeometry(0, 0, 231, 123);
    PicHlp->onDown = [this](QMouseEvent*) { HelpClose(this); };
    PicHlp->hide();
    PicEdit = new PictureBox(this);
    PicEdit->setObjectName(QStringLiteral("PicEdit"));
    PicEdit->resize(212, 139);
    PicEdit->hide();

    createButtons(4, {QString(), QStringLiteral("帮助"), QStringLiteral("退出"), QStringLiteral("链接126"),
                      QStringLiteral("链接163")});
    ButtonCount = 4;
    GYAn(1, 173, 0, 16, 14);
    GYAn(2, 193, 0, 16, 14);
    GYAn(3, 166, 19, 24, 11);
    GYAn(4, 193, 19, 24, 11);
    m_list.onEdit = [this](int row) { openEdit(row); };

    // The window stands 430 pixels right of and 50 above the main window's top-left corner.
    PlaceWindow(this, mainTopLeft.x() + 430, mainTopLeft.y() - 50, 259, 569);
    ShuTop();
}

void blY::ShuTop()
{
    (void)m_store.ShuTop();
    m_list.LTs->setText(m_store.LTs());
}

void blY::showEvent(QShowEvent* e)
{
    // Rows are made before the base show so they exist when the window first appears.
    m_list.ensureRows();
    KitWindow::showEvent(e);
}

void blY::buildRow(int, int) {}

void blY::Off_mk()
{
    AnOff();
    m_list.clearMarks();
}

void blY::An_Down(int index)
{
    switch (index) {
    case 1:
        HelpToggle(this);
        break;
    case 2:
        // Help is hidden with the window so it is not still open on the next show.
        PicHlp->hide();
        hide();
        break;
    default:
        break;
    }
}

void blY::openEdit(int row)
{
    PicHlp->hide();
    m_list.openPanel(row, PicEdit);
}
