/*
 * The constructor builds the viewport, canvas, scroll bar and count line, but the hundred rows and
 * their edit buttons come only on first need through ensureRows(), which calls the window's row
 * template for each row. The scroll bar moves the canvas up inside the viewport, and a wheel
 * turned over either is converted here into pixels of scroll. Opening a row's panel marks the row
 * edited, so the lamp blinks its button, and disables the rows; closing enables them and ends the
 * edit.
 */
#include "core/ui/RowList.h"

#include "core/ui/ControlStyle.h"
#include "core/ui/KitWindow.h"

#include <QApplication>
#include <QWheelEvent>
#include <cmath>

namespace {

// Hands the wheel turned over the list's viewport (its rows and whatever
// lies on them pass it on) and over its scroll bar to the list.
class WheelToRows : public QObject
{
public:
    WheelToRows(QObject* parent, RowList& list) : QObject(parent), m_list(list) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Wheel)
            return false;
        // Only the vertical part counts; a purely sideways turn goes on unhandled.
        const int angle = static_cast<QWheelEvent*>(e)->angleDelta().y();
        if (angle == 0)
            return false;
        m_list.wheelTurned(angle);
        e->accept();
        // Taken, so the scroll bar does not also scroll by its own step.
        return true;
    }

private:
    RowList& m_list;
};

} // namespace

RowList::RowList(KitWindow* window, const RowListLayout& layout, BuildRow buildRow)
    : Pic0(new PictureBox(window)), PicB(new PictureBox(Pic0)),
      VScroll1(new QScrollBar(Qt::Vertical, window)), LTs(new Label(PicB)), m_window(window),
      m_layout(layout), m_buildRow(std::move(buildRow)), m_lamp(window, QStringLiteral("lamp"), layout.lamp)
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
    // Example: a 1417-pixel canvas in a viewport 200 high scrolls from 0 to 1217.
    VScroll1->setMaximum(layout.canvas.height() - layout.viewport.height());
    // A page is an eighth of the canvas: 1417 / 8 = 177.125, rounded to 177.
    VScroll1->setPageStep(static_cast<int>(std::lround(layout.canvas.height() / 8.0)));
    VScroll1->setSingleStep(1);
    // The value is how far the canvas is moved up, so value v shows canvas rows from v down.
    QObject::connect(VScroll1, &QScrollBar::valueChanged, PicB, [this](int value) { PicB->move(0, -value); });
    auto* wheel = new WheelToRows(Pic0, *this);
    Pic0->installEventFilter(wheel);
    VScroll1->installEventFilter(wheel);

    ControlStyle::plainLabel(LTs, layout.countFont, layout.countColor);
    LTs->setAlignment(Qt::AlignCenter);
    LTs->setTextFormat(Qt::PlainText);
    LTs->setGeometry(layout.countLine);
    LTs->clear();

    // EditRow may outlive the edit, so Editing is checked before the lamp shows or hides the row's
    // highlight.
    m_lamp.onBlink = [this](bool on) {
        if (Editing && EditRow > 0)
            An1B(EditRow)->setVisible(on);
    };
}

void RowList::ensureRows()
{
    if (m_built)
        return;
    // Set before the loop, so a call back into ensureRows while the rows are being built returns
    // at once.
    m_built = true;
    for (int i = 1; i <= RowCount; ++i) {
        // The edit button of the row: a lit copy of the list picture's edit icon under it.
        auto button = std::make_unique<HotButton>(PicB, QStringLiteral("An1%1").arg(i),
                                                  QStringLiteral("An1B%1").arg(i));
        // Row 3's button is editButton moved down 2 × 14 = 28 pixels.
        const QRect hot = m_layout.editButton.translated(0, RowPitch * (i - 1));
        button->place(hot, hot.translated(0, m_layout.editHighlightDrop), [this] { return PicB->picture(); });
        button->setTooltip(m_layout.editTooltip.arg(i));
        // Read out by what it edits, whatever its tooltip says.
        button->setCaption(QStringLiteral("编辑第%1行").arg(i));
        button->onHover = [this] { m_window->clearHoverMarks(); };
        button->onRun = [this, i] {
            if (onEdit)
                onEdit(i);
        };
        m_buildRow(i, rowTop(i));
        // Raised above the controls the row template just made on the same canvas.
        button->hot()->raise();
        m_editButtons.push_back(std::move(button));
    }
    // Set once, after every row template has had its chance to call frameBox.
    PicB->outlines().setResting(m_framed);
    LTs->raise();
}

void RowList::showCount(int used)
{
    // With used 3 and noun "个网址" this reads "已搜藏3个网址，剩余97个".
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
    for (const auto& button : m_editButtons)
        button->unlight();
}

void RowList::markEditing(int row)
{
    // Row 0 leaves EditRow as it was; only a positive row replaces it.
    if (row > 0)
        EditRow = row;
    // onEditEnded runs only on the change from editing to not, so ending twice calls it once.
    const bool ended = Editing && row == 0;
    Editing = row > 0;
    if (ended && onEditEnded)
        onEditEnded();
}

QPoint RowList::panelPlace(int row) const
{
    // Example: row 5 with firstRowTop 1 tops at 57 on the canvas; with editPanel.y 10 and scroll
    // value 40 the panel's top is 57 + 10 - 40 = 27.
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
    // Last: this also builds the rows if they are not made yet.
    setRowsEnabled(false);
}

void RowList::closePanel(QWidget* panel, bool forgetRow)
{
    // Enabled first, so the edit button can take the focus below.
    setRowsEnabled(true);
    if (EditRow > 0) {
        // A hidden panel would hand its focus on as Tab does, to the first
        // row, and the list would scroll there.
        QWidget* focus = QApplication::focusWidget();
        if (focus && panel->isAncestorOf(focus))
            An1(EditRow)->setFocus(Qt::OtherFocusReason);
        scrollTo(An1(EditRow));
    }
    panel->hide();
    // Cleared before markEditing(0), so onEditEnded already sees the row forgotten.
    if (forgetRow)
        EditRow = 0;
    markEditing(0);
}

void RowList::setRowsEnabled(bool enabled)
{
    ensureRows();
    // Every widget child of the canvas, the edit buttons and whatever the row templates made,
    // except the count line.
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
        // Below when the room under the panel is at least the room above it. For example, a panel
        // spanning rows 40 to 99 in a 200-high window has 100 pixels below and 40 above, so the
        // line goes under it.
        if (m_window->height() - (p.bottom() + 1) >= p.top())
            message->setPlace(QRect(p.left(), p.bottom() + 1, p.width(), line), MessageLabel::Grow::Down);
        else
            message->setPlace(QRect(p.left(), p.top() - line, p.width(), line), MessageLabel::Grow::Up);
        return;
    }
    // Over the last rows: the list is what it is about.
    const QRect viewport = Pic0->geometry();
    // The line's bottom lies on the viewport's last pixel row.
    message->setPlace(QRect(viewport.left(), viewport.bottom() + 1 - line, viewport.width(), line),
                      MessageLabel::Grow::Up);
}

void RowList::scrollTo(const QWidget* control)
{
    // Only controls placed directly on the canvas are scrolled to.
    if (control->parentWidget() != PicB)
        return;
    // The frame runs one pixel outside the box, so one pixel is added above and below.
    const int top = control->y() - 1; // with the frame around it
    const int bottom = control->y() + control->height() + 1;
    const int value = VScroll1->value();
    const int seen = Pic0->height();
    // Example: viewport 200 high, value 100, a control at y 350 and 12 high gives bottom 363 >
    // 300, so the value becomes 163.
    if (top < value)
        VScroll1->setValue(top);
    else if (bottom > value + seen)
        VScroll1->setValue(bottom - seen);
}

void RowList::wheelTurned(int angle)
{
    // While the scroll bar is disabled the turn is still taken by the filter but scrolls nothing.
    if (!VScroll1->isEnabled())
        return;
    // A notch is 120; finer wheels and touch pads turn by parts of one.
    m_wheelPixels -= angle / 120.0 * QApplication::wheelScrollLines() * RowPitch;
    // Truncation toward zero scrolls the whole pixels now and keeps the signed fraction, under one
    // pixel, for the next turn.
    const int pixels = static_cast<int>(m_wheelPixels);
    m_wheelPixels -= pixels;
    // setValue clamps to the scroll bar's range, so a turn past either end stops there.
    VScroll1->setValue(VScroll1->value() + pixels);
}
