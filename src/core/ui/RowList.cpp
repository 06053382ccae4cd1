#include "core/ui/RowList.h"

#include "core/ui/ControlStyle.h"
#include "core/ui/KitWindow.h"
#include "core/ui/Skin.h"

#include <cmath>

RowList::RowList(KitWindow* window, const RowListLayout& layout, BuildRow buildRow)
    : Pic0(new PictureBox(window)), PicB(new PictureBox(Pic0)),
      VScroll1(new QScrollBar(Qt::Vertical, window)), LTs(new Label(PicB)), m_window(window),
      m_layout(layout), m_buildRow(std::move(buildRow)), m_an1(PicB, {}), m_an1B(PicB, {}),
      m_lamp(window, QStringLiteral("lamp"), layout.lamp)
{
    Pic0->setObjectName(QStringLiteral("Pic0"));
    PicB->setObjectName(QStringLiteral("PicB"));
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    LTs->setObjectName(QStringLiteral("LTs"));

    Pic0->setGeometry(layout.viewport);
    PicB->setGeometry(0, 0, layout.canvas.width(), layout.canvas.height());
    if (!layout.canvasSkin.isEmpty())
        PicB->setSkin(layout.canvasSkin);
    if (layout.canvasBackColor.isValid())
        PicB->setBackColor(layout.canvasBackColor);
    PicB->onMove = [this](QMouseEvent*) { m_window->clearHoverMarks(); };

    VScroll1->setGeometry(layout.scrollBar);
    VScroll1->setMinimum(0);
    VScroll1->setValue(0);
    VScroll1->setMaximum(layout.canvas.height() - layout.viewport.height());
    VScroll1->setPageStep(static_cast<int>(std::lround(layout.canvas.height() / 8.0)));
    VScroll1->setSingleStep(1);
    QObject::connect(VScroll1, &QScrollBar::valueChanged, PicB, [this](int value) { PicB->move(0, -value); });

    ControlStyle::plainLabel(LTs, layout.countFont, layout.countColor);
    LTs->setAlignment(Qt::AlignCenter);
    LTs->setTextFormat(Qt::PlainText);
    LTs->setGeometry(layout.countLine);
    LTs->clear();

    m_lamp.onBlink = [this](bool on) {
        if (Editing && EditRow > 0)
            An1B(EditRow)->setVisible(on);
    };
}

void RowList::ensureRows()
{
    if (m_built)
        return;
    m_built = true;
    const QRect button = m_layout.editButton;
    for (int i = 1; i <= RowCount; ++i) {
        const int dy = RowPitch * (i - 1);
        Image* highlight = m_an1B.load(i);
        highlight->setObjectName(QStringLiteral("An1B%1").arg(i));
        highlight->setGeometry(button.translated(0, dy + m_layout.editHighlightDrop));
        // A lit copy of the list picture's edit icon under it, made when it first shows.
        highlight->setPictureSource(
            [this, place = highlight->geometry()] { return Skin::lit(PicB->picture(), place); });
        highlight->hide();
        Image* hot = m_an1.load(i);
        hot->setObjectName(QStringLiteral("An1%1").arg(i));
        hot->setGeometry(button.translated(0, dy));
        hot->show();
        hot->onMove = [this, i, hot](QMouseEvent*) {
            m_window->clearHoverMarks();
            m_an1B(i)->show();
            hot->setToolTip(m_layout.editTooltip.arg(i));
        };
        hot->onDown = [this, i](QMouseEvent*) {
            if (onEdit)
                onEdit(i);
        };
        m_buildRow(i, rowTop(i));
        hot->raise();
    }
    PicB->outlines().setResting(m_framed);
    LTs->raise();
}

void RowList::showCount(int used)
{
    LTs->setText(
        QStringLiteral("已搜藏%1%2，剩余%3个").arg(used).arg(m_layout.countNoun).arg(RowCount - used));
}

void RowList::markBox(const QWidget* box, const QColor& color)
{
    PicB->outlines().mark(box->geometry(), color);
}

void RowList::clearMarks()
{
    PicB->outlines().clearMarks();
    if (!m_built)
        return;
    for (int i = 1; i <= RowCount; ++i)
        m_an1B(i)->hide();
}

void RowList::markEditing(int row)
{
    if (row > 0)
        EditRow = row;
    Editing = row > 0;
}

QPoint RowList::panelPlace(int row) const
{
    return {m_layout.editPanel.x(), rowTop(row) + m_layout.editPanel.y() - VScroll1->value()};
}

void RowList::openPanel(int row, QWidget* panel)
{
    markEditing(row);
    // A panel over the list may reach past the window's picture.
    m_window->keepSolid(panel);
    panel->move(panelPlace(row));
    panel->show();
    panel->raise();
    setRowsEnabled(false);
}

void RowList::closePanel(QWidget* panel, bool forgetRow)
{
    setRowsEnabled(true);
    panel->hide();
    Editing = false;
    if (forgetRow)
        EditRow = 0;
}

void RowList::setRowsEnabled(bool enabled)
{
    ensureRows();
    for (QObject* child : PicB->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && control != LTs)
            control->setEnabled(enabled);
    }
    VScroll1->setEnabled(enabled);
}

void RowList::placeMessage(MessageLabel* message, const QWidget* panel) const
{
    // Beside a panel the line may reach past the window's picture.
    m_window->keepSolid(message);
    const int line = 14;
    if (panel && !panel->isHidden()) {
        const QRect p = panel->geometry();
        if (m_window->height() - (p.bottom() + 1) >= p.top())
            message->setPlace(QRect(p.left(), p.bottom() + 1, p.width(), line), MessageLabel::Grow::Down);
        else
            message->setPlace(QRect(p.left(), p.top() - line, p.width(), line), MessageLabel::Grow::Up);
        return;
    }
    // Over the last rows: the list is what it is about.
    const QRect viewport = Pic0->geometry();
    message->setPlace(QRect(viewport.left(), viewport.bottom() + 1 - line, viewport.width(), line),
                      MessageLabel::Grow::Up);
}
