#include "accounts/AccountWindow.h"

#include "core/Settings.h"
#include "core/SlotFile.h"
#include "core/ui/ControlStyle.h"
#include "core/ui/CopyConfirmPopup.h"
#include "core/ui/MessageLabel.h"
#include "core/ui/WindowOps.h"

#include <algorithm>

namespace {

const CollectionLook Look{
    .name = QStringLiteral("blY"),
    .skin = QStringLiteral("accounts"),
    .size = QSize(259, 569),
    .list = {.viewport = QRect(6, 32, 231, 393),
             .canvas = QSize(300, 1418),
             .canvasSkin = QStringLiteral("accounts_list"),
             .scrollBar = QRect(241, 229, 8, 151),
             .editButton = QRect(213, 1, 17, 13),
             .editTooltip = QStringLiteral("编辑第<%1>信息"),
             .countLine = QRect(23, 1403, 185, 13),
             .countNoun = QStringLiteral("组用户信息"),
             .lamp = QRect(243, 13, 7, 35),
             .editPanel = QPoint(7, 32)},
    .helpSkin = QStringLiteral("accounts_help"),
    .help = QRect(0, 0, 231, 123),
    .tooltips = {QStringLiteral("帮助"), QStringLiteral("退出"), QStringLiteral("链接126"),
                 QStringLiteral("链接163")},
    .commands = {QRect(173, 0, 16, 14), QRect(193, 0, 16, 14), QRect(166, 19, 24, 11),
                 QRect(193, 19, 24, 11)},
};

constexpr int LabelLength = 2; // what the label box lets the user type
constexpr int PasswordBox = 2; // Text1(2)
constexpr int RowHeight = 13;  // of the row boxes; rows lie 14 pixels apart

// A value column of the rows: where its boxes lie on the canvas (row 1), their
// text colour, the outline colour under the mouse, and where the copy popup
// shows, right of the window's left edge.
struct ColumnLook
{
    int left;
    int width;
    QColor text;
    QColor hover;
    int popupLeft;
};

const ColumnLook& look(AccountWindow::Column column)
{
    static const ColumnLook looks[] = {
        {34, 45, QColor(0xC0, 0x40, 0x00), QColor(0xFF, 0x00, 0x00), 20},   // user name
        {80, 45, QColor(0x40, 0x40, 0x40), QColor(0x00, 0x64, 0xFA), 70},   // password
        {126, 86, QColor(0x80, 0x00, 0x80), QColor(0x00, 0xFF, 0x00), 120}, // mailbox
    };
    return looks[static_cast<int>(column) - 1];
}

constexpr AccountWindow::Column Columns[] = {AccountWindow::Column::User, AccountWindow::Column::Password,
                                             AccountWindow::Column::Mail};

// The edit boxes: place in the panel, text colour and the caption beside it.
struct EditBoxLook
{
    QRect place;
    QColor text;
    const char16_t* caption;
};

const EditBoxLook EditBoxes[] = {
    {{102, 29, 30, 13}, QColor(0x80, 0x80, 0x80), u"标签"},  // label
    {{50, 51, 90, 13}, QColor(0xFF, 0x00, 0x00), u"用户名"}, // user name
    {{50, 70, 90, 13}, QColor(0x40, 0x40, 0x40), u"密码"},   // password
    {{50, 89, 136, 13}, QColor(0x00, 0x00, 0xC0), u"邮箱"},  // mailbox
};

// The panel's buttons: hot area, highlight (a lit copy of the panel under it),
// tooltip and the caption on the picture.
struct PanelButtonLook
{
    QRect hot;
    QRect lit;
    const char16_t* tooltip;
    const char16_t* caption;
};

const PanelButtonLook PanelButtons[] = {
    {{147, 50, 50, 14}, {146, 49, 50, 14}, u"生成随机信息", u"126 邮箱"},
    {{147, 69, 50, 14}, {146, 68, 50, 14}, u"生成随机信息", u"163 邮箱"},
    {{65, 107, 88, 18}, {65, 107, 88, 18}, u"存储并退出", u"存储并退出"},
};

// The read-only boxes of a value column, made from one template.
ControlArray<ReadOnlyLine> valueColumn(QWidget* canvas, AccountWindow::Column column)
{
    return ControlArray<ReadOnlyLine>(canvas, [column](ReadOnlyLine& box) {
        ControlStyle::plainBox(&box, ControlStyle::font(QStringLiteral("黑体"), 9), look(column).text,
                               Qt::white);
        box.setAlignment(Qt::AlignCenter);
        // The text may use the box's whole width, less a pixel each side.
        box.setTextMargins(-1, 0, -1, 0);
        box.resize(look(column).width, RowHeight);
        ControlStyle::fitLine(&box);
    });
}

} // namespace

AccountWindow::AccountWindow(const QPoint& mainTopLeft)
    : CollectionWindow(Look),
      m_lb(m_list.PicB,
           [](Label& label) {
               ControlStyle::plainLabel(&label, ControlStyle::font(QStringLiteral("黑体"), 9),
                                        QColor(0x80, 0x80, 0x80));
               label.setAlignment(Qt::AlignCenter);
               label.setTextFormat(Qt::PlainText);
               ControlStyle::keepLineFitted(&label);
           }),
      m_boxes{valueColumn(m_list.PicB, Column::User), valueColumn(m_list.PicB, Column::Password),
              valueColumn(m_list.PicB, Column::Mail)}
{
    setWindowTitle(QStringLiteral("信息管理"));
    buildPanel();
    m_list.EditRow = 0;
    placeBesideMain(mainTopLeft);
    ensureAndLoad();
}

void AccountWindow::buildPanel()
{
    PicEdit = new EditPanel(this, QStringLiteral("accounts_edit"), QRect(1, 1, 212, 139));
    for (int i = 1; i <= 3; ++i) {
        const PanelButtonLook& look = PanelButtons[i - 1];
        HotButton& button =
            PicEdit->addButton(QStringLiteral("ImSave%1").arg(i), QStringLiteral("ImSaveB%1").arg(i),
                               look.hot, look.lit, HotButton::Trigger::Click);
        button.setTooltip(QString::fromUtf16(look.tooltip));
        button.setCaption(QString::fromUtf16(look.caption));
        // Only the button under the mouse is lit, however fast it moved here.
        button.onHover = [this] { PicEdit->unlightButtons(); };
        button.onRun = [this, i] { pressPanelButton(i); };
    }
    for (int i = 0; i <= 3; ++i) {
        LimitedLineBox* box =
            PicEdit->addBox(QStringLiteral("Text1%1").arg(i), EditBoxes[i].place, EditBoxes[i].text);
        box->setAccessibleName(QString::fromUtf16(EditBoxes[i].caption));
        box->onDown = [this, i](QMouseEvent*) { copyEditBox(i); };
        m_text1[i] = box;
    }
    m_text1[0]->setLimit(LabelLength);
    m_text1[0]->onRefused = [this](int offered, int room) {
        m_list.placeMessage(m_message, PicEdit);
        m_message->showMessage(QStringLiteral("标签最多%1个字，这里还能加入%2个字，这次的%3个字没有加入。")
                                   .arg(LabelLength)
                                   .arg(room)
                                   .arg(offered));
    };
    // Tab reads the panel as it is drawn: label, user name and its 126 button,
    // password and its 163 button, mailbox, save.
    const QList<QWidget*> order = {Text1(0), Text1(1), ImSave(1), Text1(2), ImSave(2), Text1(3), ImSave(3)};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void AccountWindow::ensureAndLoad()
{
    (void)report(m_store.ensureAndLoad(), PicEdit);
    // Counted here only: a save leaves the line as it is.
    m_list.showCount(m_store.usedCount());
    if (m_list.rowsBuilt()) {
        for (int row = 1; row <= RowList::RowCount; ++row)
            showRow(row, HiddenText::Keep);
    }
}

Label* AccountWindow::LB(int row)
{
    m_list.ensureRows();
    return m_lb(row);
}

TextBox* AccountWindow::box(Column column, int row)
{
    m_list.ensureRows();
    return m_boxes[static_cast<int>(column) - 1](row);
}

void AccountWindow::buildRow(int row, int top)
{
    Label* label = m_lb.load(row);
    label->setObjectName(QStringLiteral("LB%1").arg(row));
    label->setGeometry(3, top, 29, RowHeight);
    label->show();
    for (Column column : Columns) {
        const ColumnLook& c = look(column);
        ReadOnlyLine* value = m_boxes[static_cast<int>(column) - 1].load(row);
        value->setObjectName(QStringLiteral("T%1%2").arg(static_cast<int>(column)).arg(row));
        value->setAccessibleName(QStringLiteral("第%1行·%2")
                                     .arg(row)
                                     .arg(QString::fromUtf16(EditBoxes[static_cast<int>(column)].caption)));
        value->setGeometry(c.left, top, c.width, RowHeight);
        value->onMove = [this, value, column](QMouseEvent*) { hoverBox(value, column); };
        // A click copies: pressed and let go over the value.
        value->onUp = [this, row, column, value](QMouseEvent* e) {
            if (value->rect().contains(e->position().toPoint()))
                copyBox(row, column);
        };
        // From the keyboard, Enter, Space or Ctrl+C copy it as the click does.
        value->onActivate = [this, row, column] { copyBox(row, column); };
        m_list.frameBox(value);
    }
    showRow(row, HiddenText::Keep);
}

void AccountWindow::showRow(int row, HiddenText hidden)
{
    const AccountRecord& record = m_store.records()[row];
    m_lb(row)->setText(record.label);
    for (Column column : Columns) {
        const QString& text = record.field(static_cast<int>(column));
        TextBox* value = m_boxes[static_cast<int>(column) - 1](row);
        // At load an empty value only hides its box; a save shows what it wrote.
        if (!text.isEmpty() || hidden == HiddenText::Clear) {
            value->setText(text); // shown from its start, unselected
        }
        value->setVisible(!text.isEmpty());
    }
}

void AccountWindow::command(int index)
{
    switch (static_cast<Command>(index)) {
    case Command::Mail126:
        openAddress(Settings::mail126StartPage(), PicEdit);
        break;
    case Command::Mail163:
        openAddress(Settings::mail163StartPage(), PicEdit);
        break;
    default:
        break;
    }
}

void AccountWindow::hoverBox(TextBox* value, Column column)
{
    clearHoverMarks();
    m_list.markBox(value, look(column).hover);
    // A value too long for its box shows whole in its tooltip; a password never does.
    const bool whole = column != Column::Password && ControlStyle::isCut(value);
    value->setToolTip(whole ? ControlStyle::wholeTextTip(value->text()) : QStringLiteral("复制"));
}

void AccountWindow::copyBox(int row, Column column)
{
    TextBox* value = box(column, row);
    if (value->text().isEmpty())
        return;
    // One row height above the row as seen in the window.
    const QPoint popup(look(column).popupLeft, 18 + m_list.rowTop(row) - m_list.VScroll1->value());
    copyAndConfirm(value->text(), pos() + popup,
                   column == Column::Password ? Desktop::Clip::Secret : Desktop::Clip::Plain);
}

void AccountWindow::copyEditBox(int index)
{
    TextBox* edit = Text1(index);
    if (edit->text().isEmpty())
        return;
    edit->selectAll();
    Desktop::current().setClipboardText(edit->text(),
                                        index == PasswordBox ? Desktop::Clip::Secret : Desktop::Clip::Plain);
}

void AccountWindow::pressPanelButton(int index)
{
    switch (static_cast<PanelButton>(index)) {
    case PanelButton::Generate126:
        generate(MailService::Mail126);
        break;
    case PanelButton::Generate163:
        generate(MailService::Mail163);
        break;
    case PanelButton::SaveAndClose:
        saveAndClose();
        break;
    }
}

void AccountWindow::openEdit(int row)
{
    PicHlp->hide();
    // The panel starts from what the file holds now; when it cannot be read,
    // from what the row shows, never from what the boxes still hold of another record.
    AccountRecord record = m_store.records()[row];
    const StoreResult loaded = m_store.load(row, record);
    m_edited.open(row, record);
    toBoxes(record, 0, 3);
    m_list.openPanel(row, PicEdit);
    (void)report(loaded, PicEdit);
    Text1(0)->setFocus();
}

void AccountWindow::toBoxes(const AccountRecord& record, int first, int last)
{
    for (int i = first; i <= last; ++i) {
        // A stored label longer than the box lets one type is shown whole, so
        // that saving the record does not cut it.
        if (i == 0)
            m_text1[0]->setLimit(std::max(LabelLength, static_cast<int>(record.label.size())));
        ControlStyle::showText(Text1(i), record.field(i));
    }
}

void AccountWindow::generate(MailService service)
{
    // The label box and the file are left alone.
    const GeneratedAccount account = AccountGenerator::generate(service);
    toBoxes({.user = account.user, .password = account.password, .mailbox = account.mailbox}, 1, 3);
}

void AccountWindow::saveAndClose()
{
    const int row = m_edited.record();
    AccountRecord record;
    for (int i = 0; i <= 3; ++i)
        record.field(i) = Text1(i)->text();
    const StoreResult saved = m_edited.save(m_store, record);
    // The row shows what the store now holds for the record, even after a
    // failure; a failed save keeps the panel open with the texts as typed.
    if (m_list.rowsBuilt())
        showRow(row, HiddenText::Clear);
    if (saved.ok())
        m_list.closePanel(PicEdit, false);
    (void)report(saved, PicEdit);
}
