#pragma once

#include "core/StoreResult.h"
#include "core/UserSettings.h"
#include "core/ui/ExclusiveToggle.h"
#include "core/ui/HelpSlide.h"
#include "core/ui/KitWindow.h"
#include "core/ui/MessageLabel.h"
#include "core/ui/ReadOnlyBox.h"

#include <QPointer>
#include <functional>
#include <memory>

class SplashWindow;
class TagEditor;
class SecondCopyNotice;
class SearchWindow;
class LinkWindow;
class ClippingsWindow;
class AccountWindow;
class TitleEditor;
class ArticleEditor;
class InfoAssistant;
class DataDirWatcher;
class PostLog;

// The main window's commands, by the index of their buttons.
enum class MainCommand
{
    PickTag = 1,
    EditTitle,
    EditArticle,
    Generate,
    InfoAssistant,
    Help,
    Exit,
    Links,
    Accounts,
    Search,
    Clippings,
    Update,
};

// The main window: the current tag's name, the last generated title and
// article, and twelve commands. Creating it is the program's start-up; it
// creates and owns every other window, in start-up order, and connects to
// what they report.
class MainWindow : public KitWindow
{
    Q_OBJECT

public:
    struct StartOptions
    {
        QString dataDir;                  // --data-dir, empty for the default
        std::function<bool()> isOnlyCopy; // single-instance test; absent: always the only copy
        std::function<void()> endProgram; // ends the event loop; absent: QCoreApplication::quit
    };

    explicit MainWindow(StartOptions options = {});
    ~MainWindow() override;

    Label* LBq;
    PictureBox* Pic0;
    ListBox* List1;
    PictureBox* PicHlp; // the help picture, sliding into Pic0
    Timer* TimList;
    Timer* TimKs;
    int ListStep = 0;

    // The result boxes: 1 the title (one line), 2 the article.
    QWidget* Text1(int index) const;
    QString resultText(int index) const;

    void commandPressed(int index) override;
    void run(MainCommand command) { commandPressed(static_cast<int>(command)); }
    void slideTagList();
    void startupTick();
    void pickTagFromList();
    // Copies result box 1 or 2 as a press on it does; whether it copied.
    bool pressResult(int index);
    void releaseResult(int index);

    // The mark on result box 1 or 2, shown while the text in it was posted
    // before; its tooltip says how often and when last.
    Label* postedMark(int index) const { return m_postedMarks[index - 1]; }

    // The current tag, and the texts last generated from it (possibly empty).
    int tag() const { return m_tag; }
    const QString& lastTitle() const { return m_title; }
    const QString& lastArticle() const { return m_article; }

    HelpSlide& help() { return *m_help; }

    bool isSecondCopy() const { return m_notice != nullptr; }
    SecondCopyNotice* notice() const { return m_notice; }

    // The windows it owns; null before start-up made them or after exit.
    SplashWindow* splash() const;
    SearchWindow* searchWindow() const;
    LinkWindow* linkWindow() const;
    ClippingsWindow* clippingsWindow() const;
    AccountWindow* accountWindow() const;
    TitleEditor* titleEditor() const;
    ArticleEditor* articleEditor() const;
    InfoAssistant* infoAssistant() const;
    // What tells the windows of changes other programs make in the data
    // directory; null for a second copy.
    DataDirWatcher* watcher() const { return m_watcher; }

protected:
    // A close request from the desktop is the exit command, unless an
    // editor holds the main window: then the editor comes forward.
    void closeRequested() override;
    // Escape never ends the program (only its exit command and a close
    // request do); it puts the tag list away.
    void escapePressed() override
    {
        if (!List1->isHidden())
            List1->hide();
    }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void startUp();
    void createWindows();
    void layOut();
    void fillTagList();
    // The one place that fills a result box: a generated text in its colour,
    // or, when it is empty, the grey hint (or nothing, right after start-up).
    enum class Empty
    {
        ShowHint,
        LeaveEmpty
    };
    void showTitle(const QString& title, Empty empty = Empty::ShowHint);
    void showArticle(const QString& article, Empty empty = Empty::ShowHint);
    void showCaption(const QString& name);
    void showProblem(const StoreResult& result);
    // The posting log: a copy is recorded, a result box marked when its text
    // was posted before. A log that fails is told here and on the terminal,
    // once until it works again; generating and copying go on.
    void recordPosting(int index, const QString& text);
    void showPostedMark(int index);
    void tellPostLogProblem(const QString& problem);
    bool loadTag(int tag);
    void openEditor(TagEditor* editor, MainCommand command);
    // A helper window a command showed takes the keyboard; its hiding gives it back.
    void showHelper(QWidget* window, MainCommand command);
    // A copy by Enter, Space or Ctrl+C in result box 1 or 2.
    void copyFromKeyboard(int index);
    void editorSaved();
    // Store files that another program changed: every window showing one
    // that is not being edited shows it again.
    void dataFilesChanged(const QStringList& names);
    void shutDown();

    StartOptions m_options;
    UserSettings m_settings;
    std::unique_ptr<HelpSlide> m_help;
    int m_tag = 1;
    int m_startupTicks = 0;
    QString m_title;
    QString m_article;
    MessageLabel* m_problem;
    ReadOnlyLine* m_titleBox;
    ReadOnlyMemo* m_articleBox;
    SecondCopyNotice* m_notice = nullptr;
    std::shared_ptr<PostLog> m_postLog;
    Label* m_postedMarks[2];
    qint64 m_postedTimes[2] = {0, 0}; // what the marks say
    QString m_postLogProblem;         // the last one told
    QPointer<SplashWindow> m_splash;
    QPointer<SearchWindow> m_searchWindow;
    QPointer<LinkWindow> m_linkWindow;
    QPointer<ClippingsWindow> m_clippingsWindow;
    QPointer<AccountWindow> m_accountWindow;
    QPointer<TitleEditor> m_titleEditor;
    QPointer<ArticleEditor> m_articleEditor;
    QPointer<InfoAssistant> m_infoAssistant;
    ExclusiveToggle m_collections;
    DataDirWatcher* m_watcher = nullptr;
};
