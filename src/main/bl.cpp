#include "main/bl.h"

#include "accounts/blY.h"
#include "article/ArticleGenerator.h"
#include "article/Wz.h"
#include "assist/Fz.h"
#include "clippings/blF.h"
#include "core/DataDirAccess.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "core/ui/MessageLayout.h"
#include "core/ui/Skin.h"
#include "core/ui/WindowKit.h"
#include "core/ui/ok.h"
#include "links/blW.h"
#include "main/zQD.h"
#include "main/zStop.h"
#include "search/blS.h"
#include "title/BT.h"
#include "title/TitleGenerator.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

const QColor TitleColor(0xC0, 0x00, 0x00);
const QColor ArticleColor(0x00, 0x00, 0xFF);
const QColor HintColor(0x80, 0x80, 0x80);
const QColor CaptionColor(0x40, 0x40, 0x40);
const QColor White(0xFF, 0xFF, 0xFF);
const QColor ProblemBackground(0xFF, 0xF4, 0xF4);

// The caption line, and how many lines a problem told there may take (over
// the top of the result boxes) before a path in it is shortened.
const QRect CaptionLine(13, 8, 290, 14);
constexpr int ProblemLines = 4;

} // namespace

bl::bl(StartOptions options)
    : KitWindow(QStringLiteral("bl"), {.moveToCornerFirst = false, .colorKey = true}),
      m_options(std::move(options))
{
    setSkin(QStringLiteral("main"));

    LBq = new Label(this);
    LBq->setObjectName(QStringLiteral("LBq"));
    Pic0 = new PictureBox(this);
    Pic0->setObjectName(QStringLiteral("Pic0"));
    m_titleBox = new TextBox(Pic0);
    m_titleBox->setObjectName(QStringLiteral("Text1_1"));
    m_articleBox = new MemoBox(Pic0);
    m_articleBox->setObjectName(QStringLiteral("Text1_2"));
    List1 = new ListBox(Pic0);
    List1->setObjectName(QStringLiteral("List1"));
    PicHlp = new PictureBox(Pic0);
    PicHlp->setObjectName(QStringLiteral("PicHlp"));
    PicHlp->setSkin(QStringLiteral("main_help"));
    PicHlp->hide();
    List1->hide();

    createButtons(
        12,
        {QString(), QStringLiteral("选择标签"), QStringLiteral("标题造句开始"),
         QStringLiteral("文章造句开始"), QStringLiteral("点击生成随机文章"),
         QStringLiteral("打开信息辅助选项"), QStringLiteral("帮助"), QStringLiteral("退出"),
         QStringLiteral("打开网址搜藏"), QStringLiteral("打开信息搜藏"), QStringLiteral("检索关键词"),
         QStringLiteral("打开文章搜藏"), QStringLiteral("查看软件更新")},
        [this](int i) { return i == 12 ? static_cast<QWidget*>(PicHlp) : static_cast<QWidget*>(this); });

    TimList = new Timer(this, [this] { TimList_Timer(); });
    TimHlp = new Timer(this, [this] { HelpStep(this); });
    TimKs = new Timer(this, [this] { TimKs_Timer(); });

    // Mouse handling of the boxes, the list and the help picture.
    m_titleBox->onDown = [this](QMouseEvent*) { Text1_MouseDown(1); };
    m_titleBox->onUp = [this](QMouseEvent*) { Text1_MouseUp(1); };
    m_titleBox->onMove = [this](QMouseEvent*) { m_titleBox->setToolTip(QStringLiteral("复制标题")); };
    m_articleBox->onDown = [this](QMouseEvent*) { Text1_MouseDown(2); };
    m_articleBox->onUp = [this](QMouseEvent*) { Text1_MouseUp(2); };
    m_articleBox->onMove = [this](QMouseEvent*) { m_articleBox->setToolTip(QStringLiteral("复制文章")); };
    List1->onDown = [this](QMouseEvent*) { List1_MouseDown(); };
    PicHlp->onMove = [this](QMouseEvent*) { AnB(12)->hide(); };
    PicHlp->onDown = [this](QMouseEvent*) { HelpClose(this); };

    startUp();
}

bl::~bl()
{
    // The windows it made go with it (the exit command has usually unloaded
    // them already).
    for (QWidget* window :
         std::initializer_list<QWidget*>{m_splash, m_blS, m_blW, m_blF, m_blY, m_BT, m_Wz, m_Fz})
        delete window;
}

zQD* bl::splash() const
{
    return m_splash;
}
blS* bl::searchWindow() const
{
    return m_blS;
}
blW* bl::linkWindow() const
{
    return m_blW;
}
blF* bl::clippingsWindow() const
{
    return m_blF;
}
blY* bl::accountWindow() const
{
    return m_blY;
}
BT* bl::titleEditor() const
{
    return m_BT;
}
Wz* bl::articleEditor() const
{
    return m_Wz;
}
Fz* bl::infoAssistant() const
{
    return m_Fz;
}

void bl::startUp()
{
    // 1. A second copy shows only the notice and does nothing more.
    if (m_options.isOnlyCopy && !m_options.isOnlyCopy()) {
        m_notice = new zStop([this] { shutDown(); });
        m_notice->show();
        setGeometry(0, 0, 0, 0);
        hide();
        return;
    }
    // 2. Style, centre, stay hidden.
    LoadGY();
    CenterForm(this, 426, 287);
    hide();
    // 3, 4. The splash, painted before the slow part begins.
    m_splash = new zQD();
    m_splash->show();
    QCoreApplication::processEvents();
    // 5-7.
    InitGlobals(m_options.dataDir);
    TimList->setInterval(20);
    TimHlp->setInterval(20);
    TimKs->setInterval(50);
    TimList->setEnabled(false);
    TimHlp->setEnabled(false);
    TimKs->setEnabled(false);
    TagIndex = 1;
    // 8. The other windows, created hidden; their loads create the data files
    // on a first run, in this order. The seven files are loaded as one state:
    // no import replaces them meanwhile.
    DataDirAccess loading(DataDir);
    const QString loadingProblem = loading.forReading();
    createWindows();
    // 9, 10. Right after start-up an empty result leaves its box empty.
    layOut();
    if (!loadingProblem.isEmpty())
        showProblem(StoreResult::failure(loadingProblem));
    if (const StoreResult r = m_BT->OpenBT(); !r.ok())
        showProblem(r);
    m_BT->BTKs();
    showTitle(GenTitle, Empty::LeaveEmpty);
    if (const StoreResult r = m_Wz->OpenWz(); !r.ok())
        showProblem(r);
    loading.release();
    m_Wz->WzKs();
    showArticle(GenArticle, Empty::LeaveEmpty);
    // From now on every generation in an editor shows here.
    connect(m_BT, &BT::generated, this, [this](const QString& title) { showTitle(title); });
    connect(m_Wz, &Wz::generated, this, [this](const QString& article) { showArticle(article); });
    // 11.
    StartupTick = 0;
    TimKs->setEnabled(true);
}

void bl::createWindows()
{
    const QPoint here = pos();
    m_blS = new blS(here);
    m_blW = new blW(here);
    m_blF = new blF(here);
    m_blY = new blY(here);
    m_BT = new BT();
    m_Wz = new Wz();
    m_Fz = new Fz(here);
    ok::form();
    for (KitWindow* collection : std::initializer_list<KitWindow*>{m_blW, m_blY, m_blS, m_blF})
        m_collections.add(collection);
    connect(m_BT, &BT::saved, this, [this] { editorSaved(); });
    connect(m_Wz, &Wz::saved, this, [this] { editorSaved(); });
}

void bl::layOut()
{
    ButtonCount = 12;
    GYAn(1, 314, 5, 70, 20);
    GYAn(2, 313, 29, 70, 19);
    GYAn(3, 313, 51, 71, 20);
    GYAn(4, 314, 200, 89, 24);
    GYAn(5, 313, 233, 71, 19);
    GYAn(6, 314, 257, 25, 19);
    GYAn(7, 344, 257, 37, 18);
    GYAn(8, 392, 78, 34, 21);
    GYAn(9, 392, 105, 34, 21);
    GYAn(10, 392, 132, 34, 21);
    GYAn(11, 392, 159, 34, 21);

    ControlStyle::plainLabel(LBq, ControlStyle::font(QStringLiteral("宋体"), 10), CaptionColor);
    LBq->setTextFormat(Qt::PlainText);
    showCaption(TagNames[1]);

    Pic0->setGeometry(7, 25, 303, 255);
    m_titleBox->setGeometry(5, 7, 295, 13);
    ControlStyle::plainBox(m_titleBox, ControlStyle::font(QStringLiteral("宋体"), 9), TitleColor, White);
    m_titleBox->setReadOnly(true);
    m_titleBox->clear();
    m_articleBox->setGeometry(5, 31, 295, 220);
    ControlStyle::plainMemo(m_articleBox, ControlStyle::font(QStringLiteral("宋体"), 9), ArticleColor, White);
    m_articleBox->setReadOnly(true);
    m_articleBox->clear();

    List1->setGeometry(0, 0, 303, 255);
    List1->setFont(ControlStyle::font(QStringLiteral("宋体"), 10));
    ControlStyle::setColors(List1, QColor(0x80, 0x00, 0x00), White);
    PicHlp->setGeometry(0, 0, 303, 255);
    GYAn(12, 52, 203, 205, 20);
    PicHlp->hide();
    List1->hide();
    fillTagList();
}

void bl::fillTagList()
{
    List1->clear();
    for (int p = 1; p <= TagCount; ++p)
        List1->addItem(TagNames.value(p));
}

QWidget* bl::Text1(int index) const
{
    return index == 1 ? static_cast<QWidget*>(m_titleBox) : static_cast<QWidget*>(m_articleBox);
}

QString bl::text1(int index) const
{
    return index == 1 ? m_titleBox->text() : m_articleBox->toPlainText();
}

void bl::showTitle(const QString& title, Empty empty)
{
    if (!title.isEmpty()) {
        m_titleBox->setText(title);
        ControlStyle::setTextColor(m_titleBox, TitleColor);
    } else if (empty == Empty::ShowHint) {
        m_titleBox->setText(TitleGenerator::emptyHint());
        ControlStyle::setTextColor(m_titleBox, HintColor);
    } else {
        m_titleBox->clear();
    }
}

void bl::showArticle(const QString& article, Empty empty)
{
    if (!article.isEmpty()) {
        m_articleBox->setPlainText(article);
        ControlStyle::setTextColor(m_articleBox, ArticleColor);
    } else if (empty == Empty::ShowHint) {
        m_articleBox->setPlainText(ArticleGenerator::emptyHint());
        ControlStyle::setTextColor(m_articleBox, HintColor);
    } else {
        m_articleBox->clear();
    }
}

void bl::showCaption(const QString& name)
{
    LBq->setGeometry(CaptionLine);
    LBq->setFrameStyle(QFrame::NoFrame);
    LBq->setMargin(0);
    LBq->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LBq->setAutoFillBackground(false);
    ControlStyle::setTextColor(LBq, CaptionColor);
    LBq->setText(name);
    LBq->setToolTip(QString());
    // At rest a press on the caption drags the window, as on the background.
    LBq->onDown = nullptr;
}

// A store problem takes the caption line, in red on a small framed panel that
// grows down over the result boxes as far as the message needs, so that all of
// it can be read; the boxes keep what they show. A press on the panel puts the
// tag's name back.
void bl::showProblem(const StoreResult& result)
{
    constexpr int inset = 2; // frame and one pixel of air
    const QStringList lines =
        MessageLayout::lines(result.message(), LBq->font(), CaptionLine.width() - 2 * inset, ProblemLines);
    LBq->setFrameStyle(QFrame::Box | QFrame::Plain);
    LBq->setLineWidth(1);
    LBq->setMargin(inset - 1);
    LBq->setIndent(0);
    LBq->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LBq->setAutoFillBackground(true);
    ControlStyle::setColors(LBq, TitleColor, ProblemBackground);
    LBq->setText(lines.join(QLatin1Char('\n')));
    LBq->setToolTip(result.message());
    // As tall as the label measures its lines (a fallback face may make them taller).
    const int height = std::max(CaptionLine.height(), LBq->sizeHint().height());
    LBq->setGeometry(CaptionLine.left(), CaptionLine.top(), CaptionLine.width(), height);
    LBq->raise();
    LBq->onDown = [this](QMouseEvent*) {
        if (const QListWidgetItem* current = List1->item(TagIndex - 1))
            showCaption(current->text());
    };
}

// Loads a tag into both editors. When a file cannot be read the previous tag
// stays current, so the editors never hold one tag's texts under another's number.
bool bl::loadTag(int tag)
{
    const int previous = TagIndex;
    TagIndex = tag;
    if (const StoreResult r = m_BT->OpenBT(); !r.ok()) {
        TagIndex = previous;
        showProblem(r);
        return false;
    }
    if (const StoreResult r = m_Wz->OpenWz(); !r.ok()) {
        TagIndex = previous;
        (void)m_BT->OpenBT();
        showProblem(r);
        return false;
    }
    return true;
}

void bl::openEditor(KitWindow* editor, const std::function<StoreResult()>& open,
                    const std::function<void()>& generate, QWidget* firstBox)
{
    // The main window waits, disabled, until the editor's save-and-exit.
    setEnabled(false);
    editor->show();
    if (const StoreResult r = open(); !r.ok())
        showProblem(r);
    generate();
    firstBox->setFocus();
}

void bl::editorSaved()
{
    // A renamed tag shows in the list and the caption at once.
    fillTagList();
    if (const QListWidgetItem* current = List1->item(TagIndex - 1))
        showCaption(current->text());
    setEnabled(true);
}

void bl::An_Down(int index)
{
    switch (static_cast<MainCommand>(index)) {
    case MainCommand::PickTag:
        List1->setCurrentRow(TagIndex - 1);
        if (!List1->isHidden()) {
            List1->hide();
        } else {
            ListStep = 1;
            TimList->setEnabled(true);
        }
        break;
    case MainCommand::EditTitle:
        openEditor(
            m_BT, [this] { return m_BT->OpenBT(); }, [this] { m_BT->BTKs(); }, m_BT->LBT(1));
        break;
    case MainCommand::EditArticle:
        openEditor(
            m_Wz, [this] { return m_Wz->OpenWz(); }, [this] { m_Wz->WzKs(); }, m_Wz->Lwz(1));
        break;
    case MainCommand::Generate:
        // The editors' boxes as they stand; each result shows through `generated`.
        m_BT->BTKs();
        m_Wz->WzKs();
        break;
    case MainCommand::InfoAssistant:
        m_Fz->setVisible(!m_Fz->isVisible());
        break;
    case MainCommand::Help:
        HelpToggle(this);
        break;
    case MainCommand::Exit:
        shutDown();
        break;
    case MainCommand::Links:
        m_collections.toggle(m_blW);
        break;
    case MainCommand::Accounts:
        m_collections.toggle(m_blY);
        break;
    case MainCommand::Search:
        m_collections.toggle(m_blS);
        break;
    case MainCommand::Clippings:
        m_collections.toggle(m_blF);
        break;
    case MainCommand::Update:
        OpenUrl(Settings::updatePage());
        break;
    }
}

void bl::TimList_Timer()
{
    if (ListStep >= 1 && ListStep <= 10) {
        if (ListStep == 1) {
            moveF(List1, List1->x(), -255);
            List1->show();
            List1->raise();
        }
        moveF(List1, leftF(List1), topF(List1) + 25.5);
    }
    ++ListStep;
    if (ListStep > 10)
        TimList->setEnabled(false);
}

void bl::TimKs_Timer()
{
    ++StartupTick;
    if (StartupTick >= 1 && StartupTick <= 10 && m_splash) {
        PictureBox* bar = m_splash->JD_Move;
        moveF(bar, leftF(bar) + SplashWidth / 10.0, topF(bar));
    }
    QCoreApplication::processEvents();
    if (StartupTick > 10) {
        TimKs->setEnabled(false);
        if (m_splash) {
            m_splash->hide();
            m_splash->deleteLater();
            m_splash = nullptr;
        }
        show();
    }
}

void bl::List1_MouseDown()
{
    const int row = List1->currentRow();
    if (row < 0)
        return;
    List1->hide();
    if (!loadTag(row + 1))
        return;
    showCaption(List1->item(row)->text());
    m_BT->BTKs();
    m_Wz->WzKs();
}

void bl::Text1_MouseDown(int index)
{
    // A box that shows only the hint has nothing to copy: the clipboard stays as it was.
    const QString& text = index == 1 ? GenTitle : GenArticle;
    if (text1(index).isEmpty() || text.isEmpty())
        return;
    QWidget* box = Text1(index);
    ControlStyle::setColors(box, box->palette().color(QPalette::Text),
                            index == 1 ? QColor(0xFF, 0xC0, 0xC0) : QColor(0xC0, 0xC0, 0xFF));
    CopyAndConfirm(text, pos() + QPoint(-20, 22 + box->y()));
}

void bl::Text1_MouseUp(int index)
{
    if (text1(index).isEmpty())
        return;
    QWidget* box = Text1(index);
    ControlStyle::setColors(box, box->palette().color(QPalette::Text), White);
}

void bl::shutDown()
{
    // Every window goes; nothing is saved here, each store wrote when it was saved.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        w->hide();
        w->deleteLater();
    }
    if (m_options.endProgram)
        m_options.endProgram();
    else
        QCoreApplication::quit();
}
