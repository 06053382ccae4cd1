#include "search/SearchWindow.h"

#include "core/Settings.h"
#include "core/SlotFile.h"
#include "core/ui/ControlStyle.h"
#include "core/ui/CopyConfirmPopup.h"
#include "core/ui/WindowOps.h"
#include "search/UrlEncoder.h"

namespace {

const CollectionLook Look{
    .name = QStringLiteral("blS"),
    .skin = QStringLiteral("search"),
    .size = QSize(244, 500),
    .list = {.viewport = QRect(4, 19, 173, 406),
             .canvasSkin = QStringLiteral("search_list"),
             .scrollBar = QRect(180, 230, 8, 151),
             .editButton = QRect(1, 1, 17, 13),
             .editTooltip = QStringLiteral("编辑第<%1>搜索词"),
             .countLine = QRect(10, 1403, 156, 13),
             .countNoun = QStringLiteral("搜索词"),
             .lamp = QRect(181, 14, 7, 35),
             .editPanel = QPoint(23, 19)},
    .helpSkin = QStringLiteral("search_help"),
    .help = QRect(0, 0, 173, 85),
};

} // namespace

SearchWindow::SearchWindow(const QPoint& mainTopLeft)
    : CollectionWindow(Look), m_lb(m_list.PicB, [](Label& label) {
          ControlStyle::plainLabel(&label, ControlStyle::font(QStringLiteral("宋体"), 9),
                                   QColor(0xC0, 0x00, 0x00));
          label.setAlignment(Qt::AlignCenter);
          label.setTextFormat(Qt::PlainText);
          ControlStyle::keepLineFitted(&label);
      })
{
    setWindowTitle(QStringLiteral("搜索查询"));
    PicEdit = new EditPanel(this, QStringLiteral("search_edit"), QRect(1, 1, 212, 76));
    HotButton& saveButton =
        PicEdit->addButton(QStringLiteral("ImSave"), QStringLiteral("ImSaveB"), QRect(63, 43, 88, 18),
                           QRect(63, 43, 88, 18), HotButton::Trigger::Click);
    saveButton.setCaption(QStringLiteral("存储并退出"));
    saveButton.onRun = [this] { save(); };
    ImSave = saveButton.hot();
    ImSaveB = saveButton.lit();
    Text1 = PicEdit->addBox(QStringLiteral("Text1"), QRect(11, 25, 190, 13), QColor(0x00, 0x00, 0x80));
    Text1->setAccessibleName(QStringLiteral("搜索词"));

    placeBesideMain(mainTopLeft);
    ensureAndLoad();
}

void SearchWindow::ensureAndLoad()
{
    // A failure is told in the window.
    (void)report(m_store.ensureAndLoad(), PicEdit);
    if (m_list.rowsBuilt())
        for (int i = 1; i <= RowList::RowCount; ++i)
            showKeyword(i);
    // Counted here only: a save leaves the line as it is.
    m_list.showCount(m_store.usedCount());
}

void SearchWindow::buildRow(int row, int top)
{
    Label* label = m_lb.load(row);
    label->setObjectName(QStringLiteral("LB%1").arg(row));
    label->setGeometry(19, top, 117, 13);
    showKeyword(row);
    label->show();
    label->onMove = [this](QMouseEvent*) { clearHoverMarks(); };
    buildEngineButton(row, 137, top, Engine::Baidu);
    buildEngineButton(row, 155, top, Engine::Google);
}

void SearchWindow::showKeyword(int row)
{
    Label* label = m_lb(row);
    const QString& keyword = m_store.records()[row];
    label->setText(keyword);
    // A keyword too long for its row shows its start, and whole in its tooltip.
    ControlStyle::alignValue(label, Qt::AlignHCenter);
    label->setToolTip(ControlStyle::isCut(label) ? ControlStyle::wholeTextTip(keyword) : QString());
}

void SearchWindow::buildEngineButton(int row, int left, int top, Engine engine)
{
    const bool baidu = engine == Engine::Baidu;
    const QString name = baidu ? QStringLiteral("An2") : QStringLiteral("An3");
    auto button = std::make_unique<HotButton>(m_list.PicB, QStringLiteral("%1%2").arg(name).arg(row),
                                              QStringLiteral("%1B%2").arg(name).arg(row));
    button->place(QRect(left, top, 17, 13), [this] { return m_list.PicB->picture(); });
    button->setTooltip(baidu ? QStringLiteral("百度检索") : QStringLiteral("谷歌检索"));
    // A hundred rows have the same two buttons: the row tells them apart.
    button->setCaption(QStringLiteral("第%1行·%2")
                           .arg(row)
                           .arg(baidu ? QStringLiteral("百度检索") : QStringLiteral("谷歌检索")));
    button->onHover = [this] { clearHoverMarks(); };
    button->onRun = [this, row, engine] { search(row, engine); };
    m_engineButtons.push_back(std::move(button));
}

void SearchWindow::search(int row, Engine engine)
{
    PicHlp->hide();
    const QString& keyword = m_store.records()[row];
    if (keyword.isEmpty())
        return;
    // The query carries the keyword's GBK bytes and nothing else.
    const QString address =
        engine == Engine::Baidu
            ? Settings::baiduSearchPage() + QStringLiteral("?wd=") + percentEncodeGbk(keyword)
            : Settings::googleSearchPage() + QStringLiteral("?q=") + percentEncodeGbk(keyword);
    openAddress(address);
}

void SearchWindow::clearOwnMarks()
{
    PicEdit->unlightButtons();
    for (const auto& button : m_engineButtons)
        button->unlight();
}

void SearchWindow::openEdit(int row)
{
    Text1->clear();
    m_list.openPanel(row, PicEdit);
    PicHlp->hide();
    // The panel starts from what the file holds now; when it cannot be read,
    // from the keyword in memory, so that a save does not blank the record.
    QString keyword = m_store.records()[row];
    (void)report(m_store.load(row, keyword), PicEdit);
    m_edited.open(row, keyword);
    ControlStyle::showText(Text1, keyword);
    Text1->setFocus();
}

void SearchWindow::save()
{
    const int row = m_edited.record();
    const StoreResult saved = m_edited.save(m_store, Text1->text());
    if (m_list.rowsBuilt())
        showKeyword(row);
    // A failed save keeps the panel open with the text as typed, and says why.
    if (!report(saved, PicEdit).ok())
        return;
    m_list.closePanel(PicEdit, false);
}
