#include "assist/InfoAssistant.h"

#include "core/SlotFile.h"
#include "core/ui/ControlStyle.h"
#include "core/ui/CopyConfirmPopup.h"
#include "core/ui/Skin.h"
#include "core/ui/WindowOps.h"

namespace {

const QColor FieldText(0x00, 0x00, 0x00);
const QColor EditText(0xC0, 0x00, 0x00);
const QColor GroupNumber(0xC0, 0xFF, 0xFF);
const QColor HoverMark(0x00, 0x96, 0xFA);

// Left edge of the three columns of fields; rows lie 14 pixels apart from 24.
constexpr int ColumnLeft[3] = {63, 187, 311};
constexpr int RowPitch = 14;
constexpr int FirstRowTop = 24;
// The edit panel lies at (4, 20), so each edit box covers its field exactly.
const QRect PanelPlace(4, 20, 400, 105);
// The grid of fields: where a message is laid over them (right of the
// vertical buttons, so that save stays in reach).
const QRect GridArea(26, 23, 377, 99);

int rowOf(int k)
{
    return (k - 1) % 7;
}

// Field k as screen readers name it: the cell as messages name it, and the
// caption printed beside it (the spare rows have only their number).
QString fieldName(int k)
{
    static const char16_t* const captions[InfoStore::SlotCount] = {
        u"用户名", u"密码", u"邮箱", u"昵称", u"",     u"",     u"",    u"电话", u"手机", u"传真", u"QQ",
        u"",       u"",     u"",     u"姓名", u"地址", u"网址", u"MSN", u"",     u"",     u""};
    const QString caption = QString::fromUtf16(captions[k - 1]);
    const QString cell = QStringLiteral("第%1格").arg(k);
    return caption.isEmpty() ? cell : cell + QStringLiteral("·") + caption;
}

// The boxes have no background of their own: the pictures' white cells show
// through, and with them the cells' frames wherever a scaled screen rounds a
// box over its frame.
void styleField(InfoField& field)
{
    ControlStyle::plainBox(&field, ControlStyle::font(QStringLiteral("宋体"), 9), FieldText, Qt::transparent);
    field.clear();
}

void styleEditBox(LimitedLineBox& box)
{
    ControlStyle::plainBox(&box, ControlStyle::font(QStringLiteral("宋体"), 9), EditText, Qt::transparent);
    // A slot keeps 50 characters: the box takes no more, so nothing typed is cut off unseen.
    box.setLimit(InfoStore::SlotWidth);
    box.clear();
}

} // namespace

InfoAssistant::InfoAssistant(const QPoint& mainTopLeft)
    : KitWindow(QStringLiteral("Fz"), {.moveToCornerFirst = true, .colorKey = true})
{
    setWindowTitle(QStringLiteral("信息复制"));
    setSkin(QStringLiteral("info"));
    applyLoadStyle();

    // The panel comes first: command 12 lies in it.
    PicEdit = new EditPanel(this, QStringLiteral("info_edit"), PanelPlace);
    // Its save button is the window's command 12.
    PicEdit->onMove = [this](QMouseEvent*) { AnB(Save)->hide(); };

    QStringList tooltips{QString()};
    for (int g = Group1; g <= Group8; ++g)
        tooltips.append(QStringLiteral("第<%1>组").arg(g));
    tooltips += {QStringLiteral("帮助"), QStringLiteral("退出"), QStringLiteral("添加修改本组信息"),
                 QStringLiteral("存储并退出")};
    createButtons(12, tooltips,
                  [this](int i) -> QWidget* { return i == Save ? static_cast<QWidget*>(PicEdit) : this; });
    placeCommand(1, 138, 2, 22, 15);
    placeCommand(2, 160, 2, 22, 15);
    placeCommand(3, 184, 2, 22, 15);
    placeCommand(4, 207, 2, 22, 15);
    placeCommand(5, 230, 2, 22, 15);
    placeCommand(6, 253, 2, 22, 15);
    placeCommand(7, 276, 2, 22, 15);
    placeCommand(8, 299, 2, 22, 15);
    placeCommand(Help, 349, 0, 18, 14);
    placeCommand(Exit, 370, 0, 18, 14);
    placeCommand(Edit, 5, 29, 18, 84);
    placeCommand(Save, 5, 47, 18, 53);

    Ls = new Label(PicEdit);
    Ls->setObjectName(QStringLiteral("Ls"));
    ControlStyle::plainLabel(Ls, ControlStyle::font(QStringLiteral("黑体"), 10), GroupNumber);
    Ls->setTextFormat(Qt::PlainText);
    Ls->setGeometry(11, 29, 10, 12);
    Ls->setText(QStringLiteral("1"));

    m_help = std::make_unique<HelpSlide>(this, QStringLiteral("info_help"), QRect(50, 0, 298, 129));
    PicHlp = m_help->picture();
    PicHlp->onDown = [this](QMouseEvent*) { m_help->close(); };
    m_lamp = std::make_unique<Lamp>(this, QStringLiteral("info_lamp"), QRect(408, 20, 5, 34));

    // Black frames around all 21 fields, shown or not; the hovered one is marked.
    QList<QRect> fields;
    for (int k = 1; k <= InfoStore::SlotCount; ++k)
        fields.append(fieldPlace(k));
    outlines().setResting(fields);

    m_message = new MessageNote(this);
    // Group 1 is what the window shows first; a failure is told when it shows.
    (void)m_message->report(m_store.ensureAndLoad(), GridArea);
    m_shown = m_store.records()[m_group];
    showEditBoxes();
    unlightCommands();

    placeWindow(this, mainTopLeft.x() - 7, mainTopLeft.y() + 290, 413, 128);
}

QRect InfoAssistant::fieldPlace(int k)
{
    return QRect(ColumnLeft[(k - 1) / 7], FirstRowTop + RowPitch * rowOf(k), 90, 13);
}

InfoField* InfoAssistant::LB(int k)
{
    ensureBoxes();
    return (*m_lb)(k);
}

TextBox* InfoAssistant::Text1(int k)
{
    ensureBoxes();
    return (*m_text1)(k);
}

void InfoAssistant::ensureBoxes()
{
    if (m_built)
        return;
    m_built = true;
    m_lb = std::make_unique<ControlArray<InfoField>>(this, styleField);
    m_text1 = std::make_unique<ControlArray<LimitedLineBox>>(PicEdit, styleEditBox);
    // Column by column: 1-7, 8-14, 15-21.
    for (int k = 1; k <= InfoStore::SlotCount; ++k) {
        InfoField* field = m_lb->load(k);
        field->setObjectName(QStringLiteral("LB%1").arg(k));
        field->setAccessibleName(fieldName(k));
        field->setGeometry(fieldPlace(k));
        field->onMove = [this, k](QMouseEvent*) { hoverField(k); };
        field->onDown = [this, k](QMouseEvent*) { copy(k); };
        field->onActivate = [this, k] { copy(k); };
        field->show();
    }
    for (int k = 1; k <= InfoStore::SlotCount; ++k) {
        LimitedLineBox* box = m_text1->load(k);
        box->setObjectName(QStringLiteral("Text1_%1").arg(k));
        box->setAccessibleName(fieldName(k));
        box->onRefused = [this, k](int offered, int room) {
            tell(QStringLiteral("每格信息最多%1个字，这里还能加入%2个字，这次的%3个字没有加入。")
                     .arg(InfoStore::SlotWidth)
                     .arg(room)
                     .arg(offered),
                 k);
        };
        box->setGeometry(fieldPlace(k).translated(-PanelPlace.topLeft()));
        box->show();
    }
    showFields();
    showEditBoxes();
    restack();
}

void InfoAssistant::restack()
{
    // The panel lies over the fields and over command 11 (which its hover
    // raises), the help picture over the panel, a message over everything.
    PicEdit->raise();
    PicHlp->raise();
    m_message->raise();
}

void InfoAssistant::showFields()
{
    if (!m_built)
        return;
    for (int k = 1; k <= InfoStore::SlotCount; ++k) {
        InfoField* field = (*m_lb)(k);
        // A blank value hides its field, which keeps its text.
        const QString& text = m_shown[k];
        if (!text.isEmpty())
            ControlStyle::showText(field, text);
        field->setVisible(!text.isEmpty());
    }
}

void InfoAssistant::showEditBoxes()
{
    // What a save of the boxes will overwrite.
    m_edited.open(m_group, m_shown);
    if (!m_built)
        return;
    for (int k = 1; k <= InfoStore::SlotCount; ++k)
        ControlStyle::showText((*m_text1)(k), m_shown[k]);
}

void InfoAssistant::showEvent(QShowEvent* e)
{
    ensureBoxes();
    KitWindow::showEvent(e);
}

void InfoAssistant::unlightCommands()
{
    for (int i = 1; i <= commandCount(); ++i)
        AnB(i)->setVisible(i == m_group);
}

void InfoAssistant::clearHoverMarks()
{
    unlightCommands();
    outlines().clearMarks();
}

void InfoAssistant::commandPressed(int index)
{
    if (index >= Group1 && index <= Group8) {
        showGroup(index);
        return;
    }
    switch (index) {
    case Help:
        m_help->toggle();
        break;
    case Exit:
        // Group, panel and help picture stay as they are for the next show.
        hide();
        break;
    case Edit:
        openEdit();
        break;
    case Save:
        saveAndClose();
        break;
    default:
        break;
    }
}

void InfoAssistant::showGroup(int g)
{
    // On failure the window keeps the group it had, and so do the boxes.
    if (m_message->report(m_store.load(g, m_shown), GridArea).ok()) {
        m_group = g;
        showFields();
        showEditBoxes();
    }
    Ls->setText(QString::number(m_group));
    unlightCommands();
}

void InfoAssistant::storeChanged()
{
    if (!PicEdit->isHidden())
        return;
    (void)m_message->report(m_store.ensureAndLoad(), GridArea);
    m_shown = m_store.records()[m_group];
    showFields();
    showEditBoxes();
}

void InfoAssistant::openEdit()
{
    ensureBoxes();
    restack();
    PicEdit->show();
    Text1(1)->setFocus();
    Ls->setText(QString::number(m_group));
}

void InfoAssistant::saveAndClose()
{
    QStringList typed = m_shown;
    if (m_built) {
        for (int k = 1; k <= InfoStore::SlotCount; ++k)
            typed[k] = (*m_text1)(k)->text();
    }
    const StoreResult saved = m_edited.save(m_store, typed);
    // The fields show what the file now holds (as written, should reading it back fail).
    m_shown = m_store.records()[m_group];
    showFields();
    if (saved.ok()) {
        m_edited.open(m_group, m_shown);
        m_message->clearMessage();
        PicEdit->hide();
        return;
    }
    // The panel stays open with the texts as typed. A box holding a character
    // that a slot cannot keep gets the focus with the character selected.
    int pointed = 0;
    for (int k = 1; m_built && k <= InfoStore::SlotCount && pointed == 0; ++k) {
        TextBox* box = (*m_text1)(k);
        const QString bad = Slot::firstUnstorable(Slot::fit(box->text(), InfoStore::SlotWidth));
        if (bad.isEmpty())
            continue;
        box->setFocus();
        box->setSelection(static_cast<int>(box->text().indexOf(bad)), static_cast<int>(bad.size()));
        pointed = k;
    }
    tell(saved.message(), pointed);
}

void InfoAssistant::tell(const QString& message, int box)
{
    if (box == 0) {
        m_message->showMessage(message, GridArea);
        return;
    }
    // The message keeps clear of the box it is about: in the rows beyond it
    // when it fits there, else all over the grid with the box showing through.
    const int frameTop = GridArea.top() + RowPitch * rowOf(box);
    const int frameBottom = frameTop + RowPitch;
    const QRect below(GridArea.left(), frameBottom + 1, GridArea.width(), GridArea.bottom() - frameBottom);
    const QRect above(GridArea.left(), GridArea.top(), GridArea.width(), frameTop - GridArea.top());
    const bool lowerHalf = rowOf(box) > 3;
    for (const QRect& area : lowerHalf ? QList<QRect>{above, below} : QList<QRect>{below, above}) {
        if (m_message->heightFor(message, area.width()) <= area.height()) {
            m_message->showMessage(message, area,
                                   area == below ? MessageNote::Edge::Bottom : MessageNote::Edge::Top);
            return;
        }
    }
    m_message->showAround(message, GridArea, Outlines::frameOf(fieldPlace(box)));
}

void InfoAssistant::copy(int k)
{
    InfoField* field = LB(k);
    if (field->text().isEmpty())
        return;
    // Selected whole, from the end back to the start, so that the box keeps showing the start.
    field->setSelection(static_cast<int>(field->text().size()), -static_cast<int>(field->text().size()));
    copyAndConfirm(field->selectedText(), pos() + field->pos() + QPoint(60, -1),
                   k == PasswordSlot ? Desktop::Clip::Secret : Desktop::Clip::Plain);
}

void InfoAssistant::hoverField(int k)
{
    outlines().clearMarks();
    outlines().mark(fieldPlace(k), HoverMark);
    // A value too long for its field shows whole in its tooltip; a password never does.
    InfoField* field = LB(k);
    const bool whole = k != PasswordSlot && ControlStyle::isCut(field);
    field->setToolTip(whole ? ControlStyle::wholeTextTip(field->text()) : QStringLiteral("复制"));
}
