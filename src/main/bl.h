#pragma once

#include "core/StoreResult.h"
#include "core/ui/ExclusiveToggle.h"
#include "core/ui/KitWindow.h"

#include <QPointer>
#include <functional>

class zQD;
class zStop;
class blS;
class blW;
class blF;
class blY;
class BT;
class Wz;
class Fz;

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
class bl : public KitWindow
{
    Q_OBJECT

public:
    struct StartOptions
    {
        QString dataDir;                  // --data-dir, empty for the default
        std::function<bool()> isOnlyCopy; // single-instance test; absent: always the only copy
        std::function<void()> endProgram; // ends the event loop; absent: QCoreApplication::quit
    };

    explicit bl(StartOptions options = {});
    ~bl() override;

    Label* LBq;
    PictureBox* Pic0;
    ListBox* List1;
    Timer* TimList;
    Timer* TimKs;
    int ListStep = 0;

    // The result boxes: 1 the title (one line), 2 the article.
    QWidget* Text1(int index) const;
    QString text1(int index) const;

    void An_Down(int index) override;
    void run(MainCommand command) { An_Down(static_cast<int>(command)); }
    void TimList_Timer();
    void TimKs_Timer();
    void List1_MouseDown();
    void Text1_MouseDown(int index);
    void Text1_MouseUp(int index);

    bool isSecondCopy() const { return m_notice != nullptr; }
    zStop* notice() const { return m_notice; }

    // The windows it owns; null before start-up made them or after exit.
    zQD* splash() const;
    blS* searchWindow() const;
    blW* linkWindow() const;
    blF* clippingsWindow() const;
    blY* accountWindow() const;
    BT* titleEditor() const;
    Wz* articleEditor() const;
    Fz* infoAssistant() const;

protected:
    // A close request from the desktop is the exit command.
    void closeRequested() override { shutDown(); }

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
    bool loadTag(int tag);
    void openEditor(KitWindow* editor, const std::function<StoreResult()>& open,
                    const std::function<void()>& generate, QWidget* firstBox);
    void editorSaved();
    void shutDown();

    StartOptions m_options;
    TextBox* m_titleBox;
    MemoBox* m_articleBox;
    zStop* m_notice = nullptr;
    QPointer<zQD> m_splash;
    QPointer<blS> m_blS;
    QPointer<blW> m_blW;
    QPointer<blF> m_blF;
    QPointer<blY> m_blY;
    QPointer<BT> m_BT;
    QPointer<Wz> m_Wz;
    QPointer<Fz> m_Fz;
    ExclusiveToggle m_collections;
};
