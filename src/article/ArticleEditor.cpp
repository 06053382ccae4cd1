#include "article/ArticleEditor.h"

#include "article/ArticleBoxName.h"
#include "article/ArticleGenerator.h"
#include "article/ArticleStats.h"
#include "core/ui/ControlStyle.h"

namespace {

const QColor PreviewText(0x00, 0x00, 0x40);
const QColor White(0xFF, 0xFF, 0xFF);

constexpr int Sentences = 40;
// Left edge of the first, second and third wording column.
constexpr int ColumnLeft[3] = {20, 341, 662};

const TagEditorLayout Layout{
    .name = QStringLiteral("Wz"),
    .skin = QStringLiteral("article_editor"),
    .size = QSize(988, 686),
    .boxName = QStringLiteral("Lwz"),
    .boxes = {.first = 1, .last = ArticleStore::SlotCount, .width = ArticleStore::SlotWidth},
    // A column per wording, a row per sentence.
    .boxPlace =
        [](int k) {
            return QRect(ColumnLeft[(k - 1) / Sentences], 65 + 15 * ((k - 1) % Sentences), 305, 14);
        },
    .boxNoun = articleBoxName,
    .noun = QStringLiteral("文章"),
    // Problems are told in the strip under the last row; a path gives up its
    // middle before the message covers a row. The figures stand in the same
    // strip, past the end of the note and below the test panel.
    .strip = {.message = QRect(20, 666, 948, 18), .lines = 3, .figures = QRect(440, 668, 528, 16)},
};

} // namespace

ArticleEditor::ArticleEditor(PostedFigure posted)
    : TagEditor(Layout), m_posted(std::move(posted)),
      m_slots(ArticleStore::SlotCount + 1, ArticleStore::slotText(QString()))
{
    setWindowTitle(QStringLiteral("文章造句"));
    for (int k = 1; k <= ArticleStore::SlotCount; ++k) {
        TextBox* box = Lwz(k);
        // The tooltip tells what is stored, not what is being typed.
        box->onMove = [this, box, k](QMouseEvent*) { box->setToolTip(m_slots.value(k)); };
    }

    // The test panel and the help picture carry commands 4 and 5 and their
    // own pictures, so they exist before the buttons are placed.
    PicEDIT = new PictureBox(this);
    PicEDIT->setObjectName(QStringLiteral("PicEDIT"));
    PicEDIT->setSkin(QStringLiteral("article_test_panel"));
    PicEDIT->onMove = [this](QMouseEvent*) { unlightCommands(); };
    TEdit = new MemoBox(PicEDIT);
    TEdit->setObjectName(QStringLiteral("TEdit"));
    TEdit->setAccessibleName(QStringLiteral("调试文章"));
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

    // A failure is already shown in the editor.
    (void)ensureAndLoad();
}

StoreResult ArticleEditor::loadFromStore(int tag, QStringList& texts)
{
    return m_store.load(tag, texts, &m_slots);
}

StoreResult ArticleEditor::saveToStore(int tag, const QStringList& texts,
                                       const std::optional<QStringList>& expected)
{
    const StoreResult saved = m_store.save(tag, texts, expected);
    if (saved.ok())
        for (int k = 1; k <= ArticleStore::SlotCount; ++k)
            m_slots[k] = ArticleStore::slotText(texts[k]);
    return saved;
}

QString ArticleEditor::staleReason(int loadedTag) const
{
    if (loadedTag == 0)
        return QStringLiteral("标签 %1 的文章没有读取成功，保存会覆盖文件里的内容").arg(tag());
    return QStringLiteral("编辑框里是标签 %1 的文章，不是当前的标签 %2，请重新读取")
        .arg(loadedTag)
        .arg(tag());
}

QString ArticleEditor::figuresLine(const QStringList& texts) const
{
    const ArticleStats stats(texts);
    const QString posted = m_posted && stats.usedSentences() > 0 ? m_posted(tag(), stats.texts()) : QString();
    return posted.isEmpty() ? stats.line() : stats.line() + QStringLiteral("，") + posted;
}

QString ArticleEditor::generateArticle()
{
    PicHlp->hide();
    const QString article = ArticleGenerator::generate(texts());
    TEdit->setPlainText(article);
    emit generated(article);
    return article;
}

QString ArticleEditor::drawWording(const QString& first, const QString& second, const QString& third)
{
    return ArticleGenerator::drawWording(first, second, third);
}

void ArticleEditor::commandPressed(int index)
{
    switch (static_cast<Command>(index)) {
    case Command::OpenTestPanel:
        PicEDIT->show();
        PicEDIT->raise();
        generateArticle();
        break;
    case Command::SaveAndLeave:
        saveAndLeave();
        break;
    case Command::Help:
        PicHlp->show();
        PicHlp->raise();
        break;
    case Command::TestArticle:
        generateArticle();
        break;
    case Command::CloseTestPanel:
        PicEDIT->hide();
        break;
    }
}
