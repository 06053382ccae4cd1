#include "article/ArticleEditor.h"

#include "article/ArticleBoxName.h"
#include "article/ArticleGenerator.h"
#include "article/ArticleStats.h"
#include "core/SharedState.h"
#include "core/SlotFile.h"
#include "core/ui/Skin.h"
#include "core/ui/WindowKit.h"

namespace {

const QColor BoxText(0x00, 0x00, 0x80);
const QColor PreviewText(0x00, 0x00, 0x40);
const QColor White(0xFF, 0xFF, 0xFF);

constexpr int Sentences = 40;
// Left edge of the first, second and third wording column.
constexpr int ColumnLeft[3] = {20, 341, 662};
// The figures' line: in the strip under row 40, past the end of the note and
// below the test panel.
constexpr QRect FigurePlace(440, 668, 528, 16);

void styleBox(TextBox& box)
{
    ControlStyle::plainBox(&box, ControlStyle::font(QStringLiteral("宋体"), 9), BoxText, White);
    box.clear();
}

} // namespace

ArticleEditor::ArticleEditor()
    : KitWindow(QStringLiteral("Wz"), {true, false}), m_lwz(this, styleBox),
      m_boxes(
          1, ArticleStore::SlotCount, [this](int k) { return m_lwz(k); },
          [this](int k) -> QString& { return m_store.Lwz(k); })
{
    setSkin(QStringLiteral("article_editor"));

    applyLoadStyle();
    m_lwz(0)->setObjectName(QStringLiteral("Lwz0"));
    m_lwz(0)->hide();
    for (int k = 1; k <= ArticleStore::SlotCount; ++k) {
        TextBox* box = m_lwz.load(k);
        box->setObjectName(QStringLiteral("Lwz%1").arg(k));
        const int column = (k - 1) / Sentences;
        const int row = (k - 1) % Sentences;
        box->setGeometry(ColumnLeft[column], 65 + 15 * row, 305, 14);
        box->show();
        // The tooltip tells what is stored, not what is being typed.
        box->onMove = [this, box, k](QMouseEvent*) { box->setToolTip(m_store.WzSlots().value(k)); };
    }

    // The test panel and the help picture carry commands 4 and 5 and their
    // own pictures, so they exist before the buttons are placed.
    PicEDIT = new PictureBox(this);
    PicEDIT->setObjectName(QStringLiteral("PicEDIT"));
    PicEDIT->setSkin(QStringLiteral("article_test_panel"));
    PicEDIT->onMove = [this](QMouseEvent*) { unlightCommands(); };
    TEdit = new MemoBox(PicEDIT);
    TEdit->setObjectName(QStringLiteral("TEdit"));
    PicHlp = new PictureBox(this);
    PicHlp->setObjectName(QStringLiteral("PicHlp"));
    PicHlp->setSkin(QStringLiteral("article_help"));
    PicHlp->onDown = [this](QMouseEvent*) { PicHlp->hide(); };
    createButtons(
        5,
        {QString(), QStringLiteral("调试文章"), QStringLiteral("保存并退出"), QStringLiteral("帮助"),
         QStringLiteral("点击开始调试"), QStringLiteral("关闭")},
        [this](int i) { return i >= 4 ? static_cast<QWidget*>(PicEDIT) : static_cast<QWidget*>(this); });

    placeCommand(1, 413, 10, 115, 25);
    placeCommand(2, 670, 10, 213, 25);
    placeCommand(3, 913, 10, 53, 25);
    placeCommand(4, 41, 325, 132, 24);
    placeCommand(5, 247, 325, 52, 25);
    PicEDIT->setGeometry(600, 310, 318, 357);
    PicEDIT->hide();
    PicHlp->setGeometry(670, 47, 299, 266);
    PicHlp->hide();
    ControlStyle::plainMemo(TEdit, ControlStyle::font(QStringLiteral("宋体"), 9), PreviewText, White);
    TEdit->clear();
    TEdit->setGeometry(11, 11, 296, 305);

    // Problems are told inside the editor, in the strip under the last row;
    // a path gives up its middle before the message covers a row.
    m_message = new MessageLabel(this, QRect(20, 666, 948, 18), 3);
    m_marks = std::make_unique<BoxMarks>(
        *this, *m_message, 1, ArticleStore::SlotCount, ArticleStore::SlotWidth,
        [this](int k) { return m_lwz(k); }, articleBoxName);
    m_marks->watch();
    // While the panel holds no message, the strip tells how many articles the
    // boxes give and how alike two of them are, right of the note.
    m_figures = new FigureLine(this, FigurePlace, Qt::AlignRight, [this] {
        m_boxes.toStore();
        return ArticleStats(m_store.boxes()).line();
    });
    m_message->setStandIn(m_figures);
    for (int k = 1; k <= ArticleStore::SlotCount; ++k)
        connect(m_lwz(k), &QLineEdit::textChanged, this, [this] { m_figures->changed(); });

    // A failure is already shown in the editor.
    (void)ensureAndLoad();
    centerWindow(this, 988, 686);
}

ArticleEditor::~ArticleEditor() = default;

void ArticleEditor::showEvent(QShowEvent* e)
{
    m_boxes.fill();
    m_figures->changed();
    KitWindow::showEvent(e);
}

StoreResult ArticleEditor::ensureAndLoad()
{
    const StoreResult result = m_store.ensureAndLoad();
    m_boxes.fromStore(isVisible());
    m_figures->changed();
    return m_message->report(result);
}

StoreResult ArticleEditor::loadTag()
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

StoreResult ArticleEditor::saveTag()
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

// What the file now holds goes back into the boxes: a wording cut at the
// save is shown cut, and later articles are built from it.
void ArticleEditor::fromStore()
{
    for (int k = 1; k <= ArticleStore::SlotCount; ++k)
        m_store.Lwz(k) = Slot::trim(m_store.WzSlots().value(k));
    m_boxes.fromStore(isVisible());
    m_figures->changed();
}

void ArticleEditor::generateArticle()
{
    PicHlp->hide();
    m_boxes.toStore();
    const QString article = ArticleGenerator::generate(m_store.boxes());
    TEdit->setPlainText(article);
    emit generated(article);
}

QString ArticleEditor::drawWording(const QString& first, const QString& second, const QString& third)
{
    return ArticleGenerator::drawWording(first, second, third);
}

void ArticleEditor::commandPressed(int index)
{
    switch (index) {
    case 1:
        PicEDIT->show();
        PicEDIT->raise();
        generateArticle();
        break;
    case 2:
        saveAndLeave();
        break;
    case 3:
        PicHlp->show();
        PicHlp->raise();
        break;
    case 4:
        generateArticle();
        break;
    case 5:
        PicEDIT->hide();
        break;
    default:
        break;
    }
}

void ArticleEditor::saveAndLeave()
{
    // After a failed load the boxes may hold another tag, and the store will
    // not save them over this one: read the current tag instead and let the
    // user check it.
    if (m_store.loadedTag() != TagIndex) {
        if (loadTag().ok())
            m_message->showMessage(
                QStringLiteral("编辑框里原来不是标签 %1 的文章，现已重新读入，请核对后再按保存")
                    .arg(TagIndex));
        return;
    }
    // A failed save keeps the editor open, test panel and texts as they were.
    if (!saveTag().ok())
        return;
    PicEDIT->hide();
    hide();
    emit saved();
}
