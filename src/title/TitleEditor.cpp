#include "title/TitleEditor.h"

#include "core/SharedState.h"
#include "core/SlotFile.h"
#include "core/ui/Skin.h"
#include "core/ui/WindowKit.h"
#include "title/TitleBoxName.h"
#include "title/TitleGenerator.h"
#include "title/TitleStats.h"

#include <QDir>

namespace {

const QColor BoxText(0x00, 0x00, 0x80);
const QColor NumberText(0xC0, 0x00, 0x00);
const QColor White(0xFF, 0xFF, 0xFF);

// Left edge of the six phrase columns: set A groups 1-3, then set B groups 1-3.
constexpr int ColumnLeft[6] = {26, 181, 336, 512, 667, 822};
// The figures' line: in the strip under the panels, past the end of the note.
constexpr QRect FigurePlace(600, 222, 392, 16);

void styleBox(TextBox& box)
{
    ControlStyle::plainBox(&box, ControlStyle::font(QStringLiteral("宋体"), 9), BoxText, White);
    box.clear();
}

} // namespace

TitleEditor::TitleEditor()
    : KitWindow(QStringLiteral("BT"), {true, false}), m_lbt(this, styleBox),
      m_boxes(
          0, TitleStore::SlotCount - 1, [this](int k) { return m_lbt(k); },
          [this](int k) -> QString& { return m_store.LBT(k); })
{
    setSkin(QStringLiteral("title_editor"));
    LBq = new Label(this);
    LBq->setObjectName(QStringLiteral("LBq"));
    LBTxs = new Label(this);
    LBTxs->setObjectName(QStringLiteral("LBTxs"));
    createButtons(2, {QString(), QStringLiteral("调试标题"), QStringLiteral("保存并退出")});

    applyLoadStyle();
    // The name box is member 0 of the array; the phrase boxes follow it,
    // column by column.
    LBT(0)->show();
    for (int column = 0; column < 6; ++column) {
        for (int r = 0; r < 10; ++r) {
            const int k = column * 10 + 1 + r;
            TextBox* box = m_lbt.load(k);
            box->setGeometry(ColumnLeft[column], 62 + 15 * r, 152, 14);
            box->show();
        }
    }
    for (int k = 0; k < TitleStore::SlotCount; ++k) {
        TextBox* box = LBT(k);
        box->setObjectName(QStringLiteral("LBT%1").arg(k));
        // A phrase longer than its box can be read in full from the tooltip.
        box->onMove = [box](QMouseEvent*) { box->setToolTip(box->text()); };
    }
    styleBox(*LBT(0));
    LBT(0)->setGeometry(525, 15, 245, 15);
    placeCommand(1, 568, 244, 132, 24);
    placeCommand(2, 753, 244, 212, 25);
    ControlStyle::plainLabel(LBTxs, ControlStyle::font(QStringLiteral("黑体"), 10), BoxText, White);
    LBTxs->setTextFormat(Qt::PlainText);
    LBTxs->setGeometry(103, 249, 448, 13);
    LBTxs->clear();
    ControlStyle::plainLabel(LBq, ControlStyle::font(QStringLiteral("黑体"), 10), NumberText);
    LBq->setTextFormat(Qt::PlainText);
    LBq->setGeometry(496, 15, 20, 13);
    LBq->clear();

    // Problems are told inside the editor, over the note under the two
    // panels, on up to two lines ending just above the commands.
    m_message = new MessageLabel(this, QRect(4, 218, 992, 25), 2);
    m_marks = std::make_unique<BoxMarks>(
        *this, *m_message, 0, TitleStore::SlotCount - 1, TitleStore::SlotWidth,
        [this](int k) { return m_lbt(k); }, titleBoxName);
    m_marks->watch();
    // While the panel holds no message, the strip tells how many titles the
    // boxes give, right of the note so that the note stays readable.
    m_figures = new FigureLine(this, FigurePlace, Qt::AlignRight, [this] {
        m_boxes.toStore();
        return TitleStats(m_store.boxes()).line();
    });
    m_message->setStandIn(m_figures);
    for (int k = 0; k < TitleStore::SlotCount; ++k)
        connect(m_lbt(k), &QLineEdit::textChanged, this, [this] { m_figures->changed(); });

    // A failure is already shown in the editor.
    (void)ensureAndLoad();
    centerWindow(this, 1000, 283);
}

TitleEditor::~TitleEditor() = default;

void TitleEditor::showEvent(QShowEvent* e)
{
    m_boxes.fill();
    m_figures->changed();
    KitWindow::showEvent(e);
}

bool TitleEditor::holdsCurrentTag() const
{
    return m_store.loadedTag() == TagIndex;
}

StoreResult TitleEditor::ensureAndLoad()
{
    const StoreResult result = m_store.ensureAndLoad();
    m_boxes.fromStore(isVisible());
    m_figures->changed();
    return m_message->report(result);
}

StoreResult TitleEditor::loadTag()
{
    // On failure the boxes keep their texts and the editor says why.
    const StoreResult result = m_message->report(m_store.loadTag());
    // A box loaded wrong (a damaged file) is marked and told once it is filled.
    if (result.ok()) {
        m_boxes.fromStore(isVisible());
        m_figures->changed();
    }
    return result;
}

StoreResult TitleEditor::saveTag()
{
    // The boxes are checked (and may be focused and marked) as the window
    // shows them, so a hidden editor's pending texts go into them first.
    m_boxes.fill();
    m_boxes.toStore();
    if (StoreResult storable = m_marks->checkStorable(); !storable.ok())
        return storable;
    const StoreResult result = m_message->report(m_store.saveTag());
    if (result.ok())
        fromStore();
    return result;
}

// What the file now holds goes back into the boxes: a phrase cut at the save
// is shown cut, and later titles are built from it.
void TitleEditor::fromStore()
{
    for (int k = 0; k < TitleStore::SlotCount; ++k)
        m_store.LBT(k) = Slot::trim(m_store.TitleSlots().value(k));
    m_boxes.fromStore(isVisible());
    m_figures->changed();
}

// The number field is 20 pixels wide: three digits (tag 100) close up, and
// get smaller only if that is not enough.
void TitleEditor::showNumber()
{
    const QString number = QString::number(TagIndex);
    // Every generated title comes through here; the number changes only with the tag.
    if (LBq->text() == number)
        return;
    QFont font = ControlStyle::font(QStringLiteral("黑体"), 10);
    const auto fits = [&] { return QFontMetrics(font).boundingRect(number).right() < LBq->width(); };
    for (int spacing = -1; spacing >= -2 && !fits(); --spacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    while (!fits() && font.pixelSize() > 9)
        font.setPixelSize(font.pixelSize() - 1);
    LBq->setFont(font);
    LBq->setText(number);
}

void TitleEditor::generateTitle()
{
    m_boxes.toStore();
    showNumber();
    const QString title = TitleGenerator::generate(m_store.boxes());
    LBTxs->setText(title);
    emit generated(title);
}

QString TitleEditor::drawPhrase(int base)
{
    m_boxes.toStore();
    return TitleGenerator::drawPhrase(m_store.boxes(), base);
}

void TitleEditor::commandPressed(int index)
{
    switch (index) {
    case 1:
        generateTitle();
        break;
    case 2:
        saveAndLeave();
        break;
    default:
        break;
    }
}

void TitleEditor::saveAndLeave()
{
    // After a failed load the boxes may hold another tag, and saving them would
    // overwrite this one: read the current tag instead and let the user check it.
    if (!holdsCurrentTag()) {
        if (loadTag().ok())
            m_message->showMessage(
                QStringLiteral("编辑框里原来不是标签 %1 的标题，现已重新读入，请核对后再按保存")
                    .arg(TagIndex));
        return;
    }
    // A failed save keeps the editor open with the texts as typed.
    if (!saveTag().ok())
        return;
    hide();
    emit saved();
}
