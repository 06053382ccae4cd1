#include "title/TitleEditor.h"

#include "core/ui/ControlStyle.h"
#include "title/TitleBoxName.h"
#include "title/TitleGenerator.h"
#include "title/TitleStats.h"

namespace {

const QColor BoxText(0x00, 0x00, 0x80);
const QColor NumberText(0xC0, 0x00, 0x00);
const QColor White(0xFF, 0xFF, 0xFF);

// Left edge of the six phrase columns: set A groups 1-3, then set B groups 1-3.
constexpr int ColumnLeft[6] = {26, 181, 336, 512, 667, 822};

const TagEditorLayout Layout{
    .name = QStringLiteral("BT"),
    .skin = QStringLiteral("title_editor"),
    .size = QSize(1000, 283),
    .boxName = QStringLiteral("LBT"),
    .boxes = {.first = 0, .last = TitleStore::SlotCount - 1, .width = TitleStore::SlotWidth},
    // The name box, then the phrase boxes column by column, ten to a group.
    .boxPlace =
        [](int k) {
            if (k == 0)
                return QRect(525, 15, 245, 15);
            return QRect(ColumnLeft[(k - 1) / 10], 62 + 15 * ((k - 1) % 10), 152, 14);
        },
    .boxNoun = titleBoxName,
    .noun = QStringLiteral("标题"),
    // Problems are told over the note under the two panels, on up to two
    // lines ending just above the commands; the figures stand in the strip
    // under the panels, past the end of the note.
    .strip = {.message = QRect(4, 218, 992, 25), .lines = 2, .figures = QRect(600, 222, 392, 16)},
};

} // namespace

TitleEditor::TitleEditor(PostedFigure posted) : TagEditor(Layout), m_posted(std::move(posted))
{
    setWindowTitle(QStringLiteral("标题造句"));
    LBq = new Label(this);
    LBq->setObjectName(QStringLiteral("LBq"));
    LBTxs = new Label(this);
    LBTxs->setObjectName(QStringLiteral("LBTxs"));
    createButtons(2, {QString(), QStringLiteral("调试标题"), QStringLiteral("保存并退出")});
    setCommandCaptions({QStringLiteral("点击调试标题"), QStringLiteral("如满意按此钮存储并退出")});
    for (int k = 0; k < TitleStore::SlotCount; ++k) {
        TextBox* box = LBT(k);
        // A phrase longer than its box can be read in full from the tooltip.
        box->onMove = [box](QMouseEvent*) { box->setToolTip(box->text()); };
    }
    placeCommand(1, 568, 244, 132, 24);
    placeCommand(2, 753, 244, 212, 25);
    ControlStyle::plainLabel(LBTxs, ControlStyle::font(QStringLiteral("黑体"), 10), BoxText, White);
    LBTxs->setTextFormat(Qt::PlainText);
    LBTxs->setGeometry(103, 249, 448, 13);
    ControlStyle::keepLineFitted(LBTxs);
    LBTxs->clear();
    ControlStyle::plainLabel(LBq, ControlStyle::font(QStringLiteral("黑体"), 10), NumberText);
    LBq->setTextFormat(Qt::PlainText);
    LBq->setGeometry(496, 15, 20, 13);
    ControlStyle::keepLineFitted(LBq);
    LBq->clear();

    // A failure is already shown in the editor.
    (void)ensureAndLoad();
}

QString TitleEditor::staleReason(int) const
{
    return QStringLiteral("编辑框里不是标签 %1 的标题（上次读取没有成功）").arg(tag());
}

QString TitleEditor::figuresLine(const QStringList& texts) const
{
    const TitleStats stats(texts);
    const QString posted = m_posted && !stats.blank() ? m_posted(tag(), stats.texts()) : QString();
    return posted.isEmpty() ? stats.line() : stats.line() + QStringLiteral("，") + posted;
}

// The number field is 20 pixels wide: three digits (tag 100) close up, and
// get smaller only if that is not enough.
void TitleEditor::showNumber()
{
    const QString number = QString::number(tag());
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

QString TitleEditor::generateTitle()
{
    showNumber();
    const QString title = TitleGenerator::generate(texts());
    LBTxs->setText(title);
    emit generated(title);
    return title;
}

QString TitleEditor::drawPhrase(int base)
{
    return TitleGenerator::drawPhrase(texts(), base);
}

void TitleEditor::commandPressed(int index)
{
    switch (static_cast<Command>(index)) {
    case Command::TestTitle:
        generateTitle();
        break;
    case Command::SaveAndLeave:
        saveAndLeave();
        break;
    }
}
