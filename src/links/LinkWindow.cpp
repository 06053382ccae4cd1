#include "links/LinkWindow.h"

#include "core/SlotFile.h"
#include "core/ui/ControlStyle.h"
#include "core/ui/CopyConfirmPopup.h"
#include "core/ui/WindowOps.h"
#include "links/LinkAddress.h"

namespace {

const CollectionLook Look{
    .name = QStringLiteral("blW"),
    .skin = QStringLiteral("links"),
    .size = QSize(239, 487),
    .list = {.viewport = QRect(5, 19, 172, 406),
             .canvasSkin = QStringLiteral("links_list"),
             .scrollBar = QRect(181, 229, 8, 151),
             .editButton = QRect(1, 1, 18, 13),
             .editHighlightDrop = 1,
             .editTooltip = QStringLiteral("编辑第<%1>个链接"),
             .countLine = QRect(10, 1403, 155, 13),
             .countNoun = QStringLiteral("个网址"),
             .countFont = ControlStyle::font(QStringLiteral("宋体"), 9),
             .lamp = QRect(183, 14, 7, 35),
             .editPanel = QPoint(25, 18)},
    .helpSkin = QStringLiteral("links_help"),
    .help = QRect(21, 0, 150, 130),
    .exitHidesHelp = false,
    .commandHoverClearsMarks = false,
};

const QColor NameText(0x80, 0x00, 0x00);
const QColor HoverFrame(0xFA, 0x96, 0x32);

} // namespace

LinkWindow::LinkWindow(const QPoint& mainTopLeft)
    : CollectionWindow(Look), m_lian(m_list.PicB, [](Label& label) {
          ControlStyle::plainLabel(&label, ControlStyle::font(QStringLiteral("黑体"), 9), NameText);
          label.setAlignment(Qt::AlignCenter);
          label.setTextFormat(Qt::PlainText);
          ControlStyle::keepLineFitted(&label);
      })
{
    setWindowTitle(QStringLiteral("网址收藏"));
    PicEdit = new EditPanel(this, QStringLiteral("links_edit"), QRect(25, 20, 212, 94));
    // A move over the panel clears every mark of the window, the list's too.
    PicEdit->onMove = [this](QMouseEvent*) { clearHoverMarks(); };
    HotButton& saveButton =
        PicEdit->addButton(QStringLiteral("ImSave"), QStringLiteral("ImSaveB"), QRect(64, 61, 87, 18),
                           QRect(63, 61, 87, 18), HotButton::Trigger::Click);
    saveButton.setTooltip(QStringLiteral("存储并退出"));
    saveButton.onRun = [this] { save(); };
    ImSave = saveButton.hot();
    ImSaveB = saveButton.lit();
    // Each box's tooltip is its text, or what to type while it is empty.
    m_name = PicEdit->addBox(QStringLiteral("Text11"), QRect(34, 26, 166, 13), QColor(0xC0, 0x00, 0x00));
    m_url = PicEdit->addBox(QStringLiteral("Text12"), QRect(34, 44, 166, 13), QColor(0x00, 0x00, 0xFF));
    m_name->setAccessibleName(QStringLiteral("名称"));
    m_url->setAccessibleName(QStringLiteral("网址"));
    for (const auto& [box, hint] : {std::pair{m_name, QStringLiteral("输入网址名称")},
                                    std::pair{m_url, QStringLiteral("输入网址全称")}})
        box->onMove = [box, hint](QMouseEvent*) {
            box->setToolTip(box->text().isEmpty() ? hint : ControlStyle::wholeTextTip(box->text()));
        };

    ensureAndLoad();
    placeBesideMain(mainTopLeft);
}

void LinkWindow::ensureAndLoad()
{
    // A failure is told in the window.
    (void)report(m_store.ensureAndLoad(), PicEdit);
    showRows();
}

void LinkWindow::showRows()
{
    if (m_list.rowsBuilt())
        for (int i = 1; i <= RowList::RowCount; ++i) {
            showName(i);
        }
    m_list.showCount(m_store.usedCount());
}

void LinkWindow::buildRow(int row, int top)
{
    Label* label = m_lian.load(row);
    label->setObjectName(QStringLiteral("Lian%1").arg(row));
    label->setGeometry(20, top, 152, 13);
    showName(row);
    label->show();
    label->onMove = [this, label](QMouseEvent*) {
        clearHoverMarks();
        m_list.markBox(label, HoverFrame);
    };
    // A click opens the address: pressed and let go over the row.
    label->onDown = [](QMouseEvent*) {};
    label->onUp = [this, row, label](QMouseEvent* e) {
        if (label->rect().contains(e->position().toPoint()))
            openLink(row);
    };
    m_list.frameBox(label);
}

void LinkWindow::showName(int row)
{
    Label* label = m_lian(row);
    label->setText(m_store.records()[row].name);
    ControlStyle::alignValue(label, Qt::AlignHCenter);
    // Changes only with the row's name and address.
    label->setToolTip(rowTooltip(row));
}

QString LinkWindow::rowTooltip(int row) const
{
    if (m_lian(row)->text().isEmpty())
        return QStringLiteral("无内容不能链接，请添加链接。");
    const QString& stored = m_store.records()[row].url;
    const LinkAddress address(stored);
    if (address.isOpenable())
        return ControlStyle::wholeTextTip(stored);
    // What the row holds, and why it stays closed.
    return stored.isEmpty() ? address.refusal()
                            : ControlStyle::wholeTextTip(stored + QLatin1Char('\n') + address.refusal());
}

void LinkWindow::openLink(int row)
{
    PicHlp->hide();
    if (m_lian(row)->text().isEmpty())
        return;
    // Only web addresses reach the browser; why another does not is told,
    // as the row's tooltip tells it.
    const LinkAddress address(m_store.records()[row].url);
    if (!address.isOpenable()) {
        m_list.placeMessage(m_message, nullptr);
        m_message->showMessage(address.refusal());
        return;
    }
    openAddress(address.url());
}

void LinkWindow::openEdit(int row)
{
    PicHlp->hide();
    m_list.openPanel(row, PicEdit);
    // A message still standing moves beside the panel rather than under it.
    m_list.placeMessage(m_message, PicEdit);
    m_name->setFocus();
    m_edited.open(row, m_store.records()[row]);
    ControlStyle::showText(m_name, m_store.records()[row].name);
    ControlStyle::showText(m_url, m_store.records()[row].url);
}

void LinkWindow::save()
{
    PicHlp->hide();
    const StoreResult saved = m_edited.save(m_store, {m_name->text(), m_url->text()});
    // Whatever the file now holds shows, also after a failure.
    showRows();
    // A failed save keeps the panel open with the texts as typed, and says why.
    if (!report(saved, PicEdit).ok())
        return;
    m_list.closePanel(PicEdit, true);
}
