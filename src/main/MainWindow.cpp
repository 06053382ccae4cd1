#include "main/MainWindow.h"

#include "accounts/AccountWindow.h"
#include "article/ArticleEditor.h"
#include "article/ArticleGenerator.h"
#include "assist/InfoAssistant.h"
#include "clippings/ClippingsWindow.h"
#include "core/DataDirAccess.h"
#include "core/DataDirWatcher.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "core/ui/ControlStyle.h"
#include "core/ui/CopyConfirmPopup.h"
#include "core/ui/FractionalPlace.h"
#include "core/ui/KeyboardHandover.h"
#include "core/ui/ReadOnlyBox.h"
#include "core/ui/Skin.h"
#include "core/ui/WindowOps.h"
#include "links/LinkWindow.h"
#include "main/SecondCopyNotice.h"
#include "main/SplashWindow.h"
#include "postings/PostLog.h"
#include "search/SearchWindow.h"
#include "title/TitleEditor.h"
#include "title/TitleGenerator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <cstdio>

namespace {

const QColor TitleColor(0xC0, 0x00, 0x00);
const QColor ArticleColor(0x00, 0x00, 0xFF);
const QColor HintColor(0x80, 0x80, 0x80);
const QColor CaptionColor(0x40, 0x40, 0x40);
const QColor White(0xFF, 0xFF, 0xFF);

// The caption line, and how many lines a problem told there may take (over
// the top of the result boxes) before a path in it is shortened.
const QRect CaptionLine(13, 8, 290, 14);
constexpr int ProblemLines = 4;

// Texts of a tag counted one by one against the posting log up to this many
// for an editor's figure line (it is recomputed as the user types).
constexpr quint64 ListedTitlesLimit = 100000;
constexpr quint64 ListedArticlesLimit = 20000;

// The posting log's figure for an editor's line.
PostedFigure postedFigure(std::shared_ptr<PostLog> log, PostKind kind)
{
    return [log = std::move(log), kind](int tag, const JoinedTexts& texts) {
        const bool title = kind == PostKind::Title;
        const QString unit = title ? QStringLiteral("种") : QStringLiteral("篇");
        if (texts.exact() && texts.count() <= (title ? ListedTitlesLimit : ListedArticlesLimit)) {
            quint64 posted = 0;
            if (!log->splitPosted(kind, texts, &posted).isEmpty())
                return QStringLiteral("发布记录无法读取");
            return QStringLiteral("已发布 %1 %2，还有 %3 %2没发布过")
                .arg(posted)
                .arg(unit)
                .arg(texts.count() - posted);
        }
        qint64 posted = 0;
        if (!log->distinctPosted(kind, tag, &posted).isEmpty())
            return QStringLiteral("发布记录无法读取");
        return QStringLiteral("已发布过 %1 %2").arg(posted).arg(unit);
    };
}

} // namespace

MainWindow::MainWindow(StartOptions options)
    : KitWindow(QStringLiteral("bl"), {.moveToCornerFirst = false, .colorKey = true}),
      m_options(std::move(options))
{
    // Whether a window opens from the keyboard or the mouse shows in where its focus is marked.
    KeyboardHandover::watchInput();
    setWindowTitle(QStringLiteral("Morrowleaf"));
    setSkin(QStringLiteral("main"));

    LBq = new Label(this);
    LBq->setObjectName(QStringLiteral("LBq"));
    // A store problem takes the caption line, in red on a small framed panel
    // that grows down over the result boxes as far as the message needs, so
    // that all of it can be read; the boxes keep what they show. A press on
    // the panel puts it away, and the tag's name shows again.
    m_problem = new MessageLabel(this, CaptionLine, ProblemLines, MessageLabel::Grow::Down);
    m_problem->setFont(ControlStyle::font(QStringLiteral("宋体"), 10));
    m_problem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_problem->onDown = [this](QMouseEvent*) { m_problem->clearMessage(); };
    Pic0 = new PictureBox(this);
    Pic0->setObjectName(QStringLiteral("Pic0"));
    m_titleBox = new ReadOnlyLine(Pic0);
    m_titleBox->setObjectName(QStringLiteral("Text1_1"));
    m_articleBox = new ReadOnlyMemo(Pic0);
    m_articleBox->setObjectName(QStringLiteral("Text1_2"));
    m_titleBox->setAccessibleName(QStringLiteral("标题"));
    m_articleBox->setAccessibleName(QStringLiteral("文章"));
    for (int i = 0; i < 2; ++i) {
        m_postedMarks[i] = new Label(Pic0);
        m_postedMarks[i]->setObjectName(QStringLiteral("PostedMark_%1").arg(i + 1));
        m_postedMarks[i]->hide();
        // While it shows, Tab reaches it after its box: what it says is
        // there for the keyboard too, and a copy from the keyboard lands on it.
        m_postedMarks[i]->setFocusPolicy(Qt::TabFocus);
        m_postedMarks[i]->installEventFilter(this);
    }
    setTabOrder(m_titleBox, m_postedMarks[0]);
    setTabOrder(m_postedMarks[0], m_articleBox);
    setTabOrder(m_articleBox, m_postedMarks[1]);
    List1 = new ListBox(Pic0);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("标签列表"));
    m_help = std::make_unique<HelpSlide>(Pic0, QStringLiteral("main_help"), QRect(0, 0, 303, 255));
    PicHlp = m_help->picture();
    List1->hide();

    createButtons(
        12,
        {QString(), QStringLiteral("选择标签"), QStringLiteral("标题造句开始"),
         QStringLiteral("文章造句开始"), QStringLiteral("点击生成随机文章"),
         QStringLiteral("打开信息辅助选项"), QStringLiteral("帮助"), QStringLiteral("退出"),
         QStringLiteral("打开网址搜藏"), QStringLiteral("打开信息搜藏"), QStringLiteral("检索关键词"),
         QStringLiteral("打开文章搜藏"), QStringLiteral("查看软件更新")},
        [this](int i) { return i == 12 ? static_cast<QWidget*>(PicHlp) : static_cast<QWidget*>(this); });
    // The collection buttons' short captions (文章 among them) would be
    // ambiguous beside the boxes: they go by their tooltips.
    setCommandCaptions({QStringLiteral("打开标签"), QStringLiteral("标题造句"), QStringLiteral("文章造句"),
                        QStringLiteral("文章开始"), QStringLiteral("打开辅助"), QStringLiteral("?"),
                        QStringLiteral("关闭"), QString(), QString(), QString(), QString(),
                        QStringLiteral("点击下载软件最新版本")});

    TimList = new Timer(this, [this] { slideTagList(); });
    TimKs = new Timer(this, [this] { startupTick(); });

    // Mouse handling of the boxes, the list and the help picture.
    m_titleBox->onDown = [this](QMouseEvent*) { pressResult(1); };
    m_titleBox->onUp = [this](QMouseEvent*) { releaseResult(1); };
    // A title too long for its box shows whole in the tooltip.
    m_titleBox->onMove = [this](QMouseEvent*) {
        m_titleBox->setToolTip(!m_title.isEmpty() && ControlStyle::isCut(m_titleBox)
                                   ? ControlStyle::wholeTextTip(m_title)
                                   : QStringLiteral("复制标题"));
    };
    m_articleBox->onDown = [this](QMouseEvent*) { pressResult(2); };
    m_articleBox->onUp = [this](QMouseEvent*) { releaseResult(2); };
    m_articleBox->onMove = [this](QMouseEvent*) { m_articleBox->setToolTip(QStringLiteral("复制文章")); };
    // From the keyboard, Enter, Space or Ctrl+C in a box copies it as a
    // click does, and the keyboard moves on to the box's mark, which says so.
    m_titleBox->onActivate = [this] { copyFromKeyboard(1); };
    m_articleBox->onActivate = [this] { copyFromKeyboard(2); };
    List1->onDown = [this](QMouseEvent*) { pickTagFromList(); };
    // From the keyboard: the arrows choose a tag in the list, Enter picks it.
    connect(List1, &QListWidget::itemActivated, this, [this] {
        if (!List1->isHidden())
            pickTagFromList();
    });
    PicHlp->onMove = [this](QMouseEvent*) { AnB(12)->hide(); };
    PicHlp->onDown = [this](QMouseEvent*) { m_help->close(); };

    startUp();
}

MainWindow::~MainWindow()
{
    // The windows it made go with it (the exit command has usually unloaded
    // them already).
    for (QWidget* window :
         std::initializer_list<QWidget*>{m_splash, m_searchWindow, m_linkWindow, m_clippingsWindow,
                                         m_accountWindow, m_titleEditor, m_articleEditor, m_infoAssistant})
        delete window;
}

SplashWindow* MainWindow::splash() const
{
    return m_splash;
}
SearchWindow* MainWindow::searchWindow() const
{
    return m_searchWindow;
}
LinkWindow* MainWindow::linkWindow() const
{
    return m_linkWindow;
}
ClippingsWindow* MainWindow::clippingsWindow() const
{
    return m_clippingsWindow;
}
AccountWindow* MainWindow::accountWindow() const
{
    return m_accountWindow;
}
TitleEditor* MainWindow::titleEditor() const
{
    return m_titleEditor;
}
ArticleEditor* MainWindow::articleEditor() const
{
    return m_articleEditor;
}
InfoAssistant* MainWindow::infoAssistant() const
{
    return m_infoAssistant;
}

void MainWindow::startUp()
{
    // A second copy shows only the notice and does nothing more.
    if (m_options.isOnlyCopy && !m_options.isOnlyCopy()) {
        m_notice = new SecondCopyNotice([this] { shutDown(); });
        m_notice->show();
        setGeometry(0, 0, 0, 0);
        hide();
        return;
    }
    // On top and colour-keyed, centred, hidden until the splash is done.
    applyLoadStyle();
    centerWindow(this, 426, 287);
    hide();
    // The splash, painted before the slow part begins.
    m_splash = new SplashWindow();
    m_splash->show();
    QCoreApplication::processEvents();
    // The data directory, the timers (all stopped) and the tag the user last
    // had as the current tag.
    chooseDataDir(m_options.dataDir);
    m_postLog = std::make_shared<PostLog>(DataDir);
    TimList->setInterval(20);
    TimKs->setInterval(50);
    TimList->setEnabled(false);
    TimKs->setEnabled(false);
    m_tag = m_settings.lastTag();
    // The other windows, created hidden; their loads create the data files
    // on a first run, in this order. The seven files are loaded as one state:
    // no import replaces them meanwhile.
    DataDirAccess loading(DataDir);
    const QString loadingProblem = loading.forReading();
    createWindows();
    // The commands, boxes and tag list in place; the tag loaded into both
    // editors and generated. Right after start-up an empty result leaves its box empty.
    layOut();
    if (!loadingProblem.isEmpty())
        showProblem(StoreResult::failure(loadingProblem));
    if (const StoreResult r = m_titleEditor->loadTag(m_tag); !r.ok())
        showProblem(r);
    showTitle(m_titleEditor->generateTitle(), Empty::LeaveEmpty);
    if (const StoreResult r = m_articleEditor->loadTag(m_tag); !r.ok())
        showProblem(r);
    // Changes from now on are told; the files as loaded are the ones seen.
    m_watcher = new DataDirWatcher(DataDir, this);
    connect(m_watcher, &DataDirWatcher::filesChanged, this,
            [this](const QStringList& names) { dataFilesChanged(names); });
    loading.release();
    showArticle(m_articleEditor->generateArticle(), Empty::LeaveEmpty);
    // From now on every generation in an editor shows here.
    connect(m_titleEditor, &TitleEditor::generated, this, [this](const QString& title) { showTitle(title); });
    connect(m_articleEditor, &ArticleEditor::generated, this,
            [this](const QString& article) { showArticle(article); });
    // The splash's bar advances on the start-up timer, which then shows this window.
    m_startupTicks = 0;
    TimKs->setEnabled(true);
}

void MainWindow::createWindows()
{
    const QPoint here = pos();
    m_searchWindow = new SearchWindow(here);
    m_linkWindow = new LinkWindow(here);
    m_clippingsWindow = new ClippingsWindow(here);
    m_accountWindow = new AccountWindow(here);
    m_titleEditor = new TitleEditor(postedFigure(m_postLog, PostKind::Title));
    m_articleEditor = new ArticleEditor(postedFigure(m_postLog, PostKind::Article));
    m_infoAssistant = new InfoAssistant(here);
    CopyConfirmPopup::instance();
    for (KitWindow* collection :
         std::initializer_list<KitWindow*>{m_linkWindow, m_accountWindow, m_searchWindow, m_clippingsWindow})
        m_collections.add(collection);
    connect(m_titleEditor, &TitleEditor::saved, this, [this] { editorSaved(); });
    connect(m_articleEditor, &ArticleEditor::saved, this, [this] { editorSaved(); });
}

void MainWindow::layOut()
{
    placeCommand(1, 314, 5, 70, 20);
    placeCommand(2, 313, 29, 70, 19);
    placeCommand(3, 313, 51, 71, 20);
    placeCommand(4, 314, 200, 89, 24);
    placeCommand(5, 313, 233, 71, 19);
    placeCommand(6, 314, 257, 25, 19);
    placeCommand(7, 344, 257, 37, 18);
    placeCommand(8, 392, 78, 34, 21);
    placeCommand(9, 392, 105, 34, 21);
    placeCommand(10, 392, 132, 34, 21);
    placeCommand(11, 392, 159, 34, 21);

    ControlStyle::plainLabel(LBq, ControlStyle::font(QStringLiteral("宋体"), 10), CaptionColor);
    LBq->setTextFormat(Qt::PlainText);
    LBq->setGeometry(CaptionLine);
    ControlStyle::keepLineFitted(LBq);
    showCaption(m_titleEditor->tagNames().value(m_tag));

    Pic0->setGeometry(7, 25, 303, 255);
    m_titleBox->setGeometry(5, 7, 295, 13);
    ControlStyle::plainBox(m_titleBox, ControlStyle::font(QStringLiteral("宋体"), 9), TitleColor, White);
    m_titleBox->setReadOnly(true);
    m_titleBox->clear();
    m_articleBox->setGeometry(5, 31, 295, 220);
    ControlStyle::plainMemo(m_articleBox, ControlStyle::font(QStringLiteral("宋体"), 9), ArticleColor, White);
    m_articleBox->setReadOnly(true);
    m_articleBox->clear();

    // The title's mark sits at the right end of its box, which a title
    // seldom fills; the article's in the gap above its box, over no text,
    // and says whose it is.
    m_postedMarks[0]->setGeometry(263, 8, 36, 11);
    m_postedMarks[1]->setGeometry(239, 20, 60, 11);
    for (Label* mark : m_postedMarks) {
        ControlStyle::plainLabel(mark, ControlStyle::font(QStringLiteral("宋体"), 7), White,
                                 QColor(0xC0, 0x60, 0x00));
        mark->setTextFormat(Qt::PlainText);
        mark->setAlignment(Qt::AlignCenter);
        mark->hide();
    }
    m_postedMarks[0]->setText(QStringLiteral("已发布"));
    m_postedMarks[1]->setText(QStringLiteral("文章已发布"));

    List1->setGeometry(0, 0, 303, 255);
    List1->setFont(ControlStyle::font(QStringLiteral("宋体"), 10));
    ControlStyle::setColors(List1, QColor(0x80, 0x00, 0x00), White);
    placeCommand(12, 52, 203, 205, 20);
    PicHlp->hide();
    List1->hide();
    fillTagList();
}

void MainWindow::fillTagList()
{
    List1->clear();
    for (int p = 1; p <= TagCount; ++p)
        List1->addItem(m_titleEditor->tagNames().value(p));
}

QWidget* MainWindow::Text1(int index) const
{
    return index == 1 ? static_cast<QWidget*>(m_titleBox) : static_cast<QWidget*>(m_articleBox);
}

QString MainWindow::resultText(int index) const
{
    return index == 1 ? m_titleBox->text() : m_articleBox->toPlainText();
}

void MainWindow::showTitle(const QString& title, Empty empty)
{
    m_title = title;
    if (!title.isEmpty()) {
        m_titleBox->setText(title);
        ControlStyle::setTextColor(m_titleBox, TitleColor);
    } else if (empty == Empty::ShowHint) {
        m_titleBox->setText(TitleGenerator::emptyHint());
        ControlStyle::setTextColor(m_titleBox, HintColor);
    } else {
        m_titleBox->clear();
    }
    showPostedMark(1);
}

void MainWindow::showArticle(const QString& article, Empty empty)
{
    m_article = article;
    if (!article.isEmpty()) {
        m_articleBox->setPlainText(article);
        ControlStyle::setTextColor(m_articleBox, ArticleColor);
    } else if (empty == Empty::ShowHint) {
        m_articleBox->setPlainText(ArticleGenerator::emptyHint());
        ControlStyle::setTextColor(m_articleBox, HintColor);
    } else {
        m_articleBox->clear();
    }
    showPostedMark(2);
}

void MainWindow::showPostedMark(int index)
{
    Label* mark = postedMark(index);
    const QString& text = index == 1 ? m_title : m_article;
    PostedMark posted;
    if (!text.isEmpty() && m_postLog) {
        const QString problem =
            m_postLog->markOf(index == 1 ? PostKind::Title : PostKind::Article, text, &posted);
        tellPostLogProblem(problem);
    }
    m_postedTimes[index - 1] = posted.times;
    // Screen readers hear it with the box.
    QWidget* box = Text1(index);
    if (posted.times == 0) {
        mark->hide();
        box->setAccessibleDescription(QString());
        return;
    }
    const QString told = QStringLiteral("已发布过 %1 次，最近一次 %2")
                             .arg(posted.times)
                             .arg(posted.last.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    mark->setToolTip(told);
    mark->setAccessibleName(told);
    box->setAccessibleDescription(told);
    mark->show();
    mark->raise();
}

void MainWindow::copyFromKeyboard(int index)
{
    const qint64 before = m_postedTimes[index - 1];
    const bool copied = pressResult(index);
    releaseResult(index);
    Label* mark = postedMark(index);
    // A screen reader says what the focus comes to: the mark, showing now
    // that the text is posted, says what the copy did until the focus leaves it.
    if (!copied || mark->isHidden())
        return;
    mark->setAccessibleName(before > 0 ? QStringLiteral("已复制，已发布过 %1 次").arg(before)
                                       : QStringLiteral("已复制"));
    KeyboardHandover::enter(this, mark);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e)
{
    // A mark left for another control says again what it always says (a
    // window that goes inactive keeps it as it was).
    if (e->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
        for (Label* mark : m_postedMarks)
            if (watched == mark)
                mark->setAccessibleName(mark->toolTip());
    return KitWindow::eventFilter(watched, e);
}

void MainWindow::recordPosting(int index, const QString& text)
{
    if (!m_postLog)
        return;
    tellPostLogProblem(m_postLog->record(m_tag, index == 1 ? PostKind::Title : PostKind::Article, text));
    showPostedMark(index);
}

void MainWindow::tellPostLogProblem(const QString& problem)
{
    if (problem.isEmpty() || problem == m_postLogProblem) {
        m_postLogProblem = problem;
        return;
    }
    m_postLogProblem = problem;
    showProblem(StoreResult::failure(problem));
    std::fprintf(stderr, "morrowleaf：%s\n", problem.toLocal8Bit().constData());
    std::fflush(stderr);
}

void MainWindow::showCaption(const QString& name)
{
    LBq->setText(name);
    // The name takes the line back from a problem told there.
    m_problem->clearMessage();
}

void MainWindow::showProblem(const StoreResult& result)
{
    // Told, and nothing more to do here: the caller goes on as the result says.
    (void)m_problem->report(result);
}

// Loads a tag into both editors. When a file cannot be read the previous tag
// stays current, so the editors never hold one tag's texts under another's number.
bool MainWindow::loadTag(int tag)
{
    if (const StoreResult r = m_titleEditor->loadTag(tag); !r.ok()) {
        (void)m_titleEditor->loadTag(m_tag);
        showProblem(r);
        return false;
    }
    if (const StoreResult r = m_articleEditor->loadTag(tag); !r.ok()) {
        (void)m_articleEditor->loadTag(m_tag);
        (void)m_titleEditor->loadTag(m_tag);
        showProblem(r);
        return false;
    }
    m_tag = tag;
    return true;
}

void MainWindow::openEditor(TagEditor* editor, MainCommand command)
{
    // The main window waits, disabled, until the editor's save-and-exit; the
    // keyboard goes with the editor and comes back to the command.
    setEnabled(false);
    if (const StoreResult r = editor->open(m_tag); !r.ok())
        showProblem(r);
    KeyboardHandover::returnOnHide(editor, An(static_cast<int>(command)));
}

void MainWindow::showHelper(QWidget* window, MainCommand command)
{
    if (!window->isVisible())
        return;
    KeyboardHandover::enter(window);
    KeyboardHandover::returnOnHide(window, An(static_cast<int>(command)));
}

void MainWindow::editorSaved()
{
    // A renamed tag shows in the list and the caption at once.
    fillTagList();
    if (const QListWidgetItem* current = List1->item(m_tag - 1))
        showCaption(current->text());
    setEnabled(true);
}

void MainWindow::dataFilesChanged(const QStringList& names)
{
    // Nothing to show it in once the exit command has unloaded the windows.
    if (!m_titleEditor || !m_articleEditor || !m_searchWindow || !m_linkWindow || !m_clippingsWindow ||
        !m_accountWindow || !m_infoAssistant)
        return;
    const auto changed = [&names](const QString& path) { return names.contains(QFileInfo(path).fileName()); };
    // The editors' working copies are what the next title and article are
    // made from. An open editor keeps what is typed: its save tells whether
    // its tag changed meanwhile.
    if (changed(m_titleEditor->store().path()) && !m_titleEditor->isVisible()) {
        if (const StoreResult r = m_titleEditor->reloadUnlessOpen(); !r.ok()) {
            showProblem(r);
        } else {
            // Tag names may have changed too.
            fillTagList();
            showCaption(m_titleEditor->tagNames().value(m_tag));
        }
    }
    if (changed(m_articleEditor->store().path()))
        if (const StoreResult r = m_articleEditor->reloadUnlessOpen(); !r.ok())
            showProblem(r);
    if (changed(m_searchWindow->store().path()))
        m_searchWindow->storeChanged();
    if (changed(m_linkWindow->store().path()))
        m_linkWindow->storeChanged();
    if (changed(m_clippingsWindow->store().path()))
        m_clippingsWindow->storeChanged();
    if (changed(m_accountWindow->store().path()))
        m_accountWindow->storeChanged();
    if (changed(m_infoAssistant->store().path()))
        m_infoAssistant->storeChanged();
}

void MainWindow::commandPressed(int index)
{
    switch (static_cast<MainCommand>(index)) {
    case MainCommand::PickTag:
        List1->setCurrentRow(m_tag - 1);
        if (!List1->isHidden()) {
            List1->hide();
        } else {
            ListStep = 1;
            TimList->setEnabled(true);
            // The list takes the keyboard as it comes in (slideTagList).
            KeyboardHandover::returnOnHide(List1, An(index));
        }
        break;
    case MainCommand::EditTitle:
        openEditor(m_titleEditor, MainCommand::EditTitle);
        break;
    case MainCommand::EditArticle:
        openEditor(m_articleEditor, MainCommand::EditArticle);
        break;
    case MainCommand::Generate:
        // Run from the keyboard, the keyboard goes on to the new title, and
        // a screen reader reads it (the article is the next Tab). The focus
        // goes first: a screen reader told of the box's new text (its caret
        // set back to the start) before it has the focus would take the
        // focus as known and stay silent.
        if (An(index)->hasFocus())
            KeyboardHandover::enter(this, m_titleBox);
        // The editors' boxes as they stand; each result shows through `generated`.
        m_titleEditor->generateTitle();
        m_articleEditor->generateArticle();
        break;
    case MainCommand::InfoAssistant:
        m_infoAssistant->setVisible(!m_infoAssistant->isVisible());
        showHelper(m_infoAssistant, MainCommand::InfoAssistant);
        break;
    case MainCommand::Help:
        m_help->toggle();
        break;
    case MainCommand::Exit:
        shutDown();
        break;
    case MainCommand::Links:
        m_collections.toggle(m_linkWindow);
        showHelper(m_linkWindow, MainCommand::Links);
        break;
    case MainCommand::Accounts:
        m_collections.toggle(m_accountWindow);
        showHelper(m_accountWindow, MainCommand::Accounts);
        break;
    case MainCommand::Search:
        m_collections.toggle(m_searchWindow);
        showHelper(m_searchWindow, MainCommand::Search);
        break;
    case MainCommand::Clippings:
        m_collections.toggle(m_clippingsWindow);
        showHelper(m_clippingsWindow, MainCommand::Clippings);
        break;
    case MainCommand::Update:
        openInBrowser(Settings::updatePage(), [window = QPointer<MainWindow>(this)](const QString& message) {
            if (window)
                window->showProblem(StoreResult::failure(message));
        });
        break;
    }
}

void MainWindow::slideTagList()
{
    if (ListStep >= 1 && ListStep <= 10) {
        if (ListStep == 1) {
            moveF(List1, List1->x(), -255);
            List1->show();
            List1->raise();
            KeyboardHandover::enter(this, List1);
        }
        moveF(List1, leftF(List1), topF(List1) + 25.5);
    }
    ++ListStep;
    if (ListStep > 10)
        TimList->setEnabled(false);
}

void MainWindow::startupTick()
{
    ++m_startupTicks;
    if (m_startupTicks >= 1 && m_startupTicks <= 10 && m_splash)
        m_splash->advance();
    QCoreApplication::processEvents();
    if (m_startupTicks > 10) {
        TimKs->setEnabled(false);
        if (m_splash) {
            m_splash->hide();
            m_splash->deleteLater();
            m_splash = nullptr;
        }
        show();
        // The keyboard starts in the program, at the title.
        KeyboardHandover::enter(this, m_titleBox);
    }
}

void MainWindow::pickTagFromList()
{
    const int row = List1->currentRow();
    if (row < 0)
        return;
    List1->hide();
    if (!loadTag(row + 1))
        return;
    showCaption(List1->item(row)->text());
    // The next start begins here; a settings file that cannot be written is
    // told, and the program goes on.
    if (const QString problem = m_settings.setLastTag(m_tag); !problem.isEmpty())
        showProblem(StoreResult::failure(problem));
    m_titleEditor->generateTitle();
    m_articleEditor->generateArticle();
}

bool MainWindow::pressResult(int index)
{
    // A box that shows only the hint has nothing to copy: the clipboard stays as it was.
    const QString& text = index == 1 ? m_title : m_article;
    if (resultText(index).isEmpty() || text.isEmpty())
        return false;
    QWidget* box = Text1(index);
    ControlStyle::setColors(box, box->palette().color(QPalette::Text),
                            index == 1 ? QColor(0xFF, 0xC0, 0xC0) : QColor(0xC0, 0xC0, 0xFF));
    if (!copyAndConfirm(text, pos() + QPoint(-20, 22 + box->y())))
        return false;
    recordPosting(index, text);
    return true;
}

void MainWindow::releaseResult(int index)
{
    if (resultText(index).isEmpty())
        return;
    QWidget* box = Text1(index);
    ControlStyle::setColors(box, box->palette().color(QPalette::Text), White);
}

void MainWindow::closeRequested()
{
    for (TagEditor* editor : std::initializer_list<TagEditor*>{m_titleEditor, m_articleEditor}) {
        if (editor && editor->isVisible()) {
            // Whatever is typed there stays; the editor's own way out saves it.
            editor->raise();
            editor->activateWindow();
            return;
        }
    }
    shutDown();
}

void MainWindow::shutDown()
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
