#pragma once

#include "core/StoreResult.h"
#include "core/ui/KitWindow.h"

#include <functional>
#include <memory>

class zStop;

// The main window: the current tag's name, the last generated title and
// article, and twelve commands. Creating it is the program's start-up.
class bl : public KitWindow
{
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
    void setText1(int index, const QString& text);
    QString text1(int index) const;

    void An_Down(int index) override;
    void TimList_Timer();
    void TimKs_Timer();
    void List1_MouseDown();
    void Text1_MouseDown(int index);
    void Text1_MouseUp(int index);

    // The tag's name in the caption line, in its normal colour.
    void showCaption(const QString& name);

    bool isSecondCopy() const { return m_notice != nullptr; }
    zStop* notice() const { return m_notice; }

private:
    void startUp();
    void layOut();
    void showTitle();
    void showArticle();
    void showProblem(const StoreResult& result);
    bool loadTag(int tag);
    void shutDown();

    StartOptions m_options;
    TextBox* m_titleBox;
    MemoBox* m_articleBox;
    zStop* m_notice = nullptr;
};
