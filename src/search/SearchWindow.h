#pragma once

#include "core/EditedRecord.h"
#include "core/ui/CollectionWindow.h"
#include "core/ui/ControlArray.h"
#include "core/ui/EditPanel.h"
#include "search/KeywordStore.h"

#include <QPoint>

// The keyword search window: the 100 keywords in a scrolling list, each with a Baidu and a Google button that
// open a search for it; the edit button of a row opens the edit panel over it. Created hidden at start-up and
// placed once beside where the main window then stands; shown and hidden by the main window.
class SearchWindow : public CollectionWindow
{
    Q_OBJECT

public:
    explicit SearchWindow(const QPoint& mainTopLeft);

    // Row i's keyword label, and its Baidu (An2) and Google (An3) buttons with their highlights.
    Label* LB(int row) { return rowControl(m_lb, row); }
    Image* An2(int row) { return engineButton(row, Engine::Baidu).hot(); }
    Image* An2B(int row) { return engineButton(row, Engine::Baidu).lit(); }
    Image* An3(int row) { return engineButton(row, Engine::Google).hot(); }
    Image* An3B(int row) { return engineButton(row, Engine::Google).lit(); }
    // The edit panel, laid over the row being edited: the keyword box and the save button.
    EditPanel* PicEdit;
    TextBox* Text1;
    Image* ImSave;
    Image* ImSaveB;

    void ensureAndLoad() override;

    const KeywordStore& store() const { return m_store; }

protected:
    void buildRow(int row, int top) override;
    void openEdit(int row) override;
    void clearOwnMarks() override;

private:
    enum class Engine
    {
        Baidu,
        Google
    };

    template <class T> T* rowControl(const ControlArray<T>& controls, int row)
    {
        m_list.ensureRows();
        return controls(row);
    }
    HotButton& engineButton(int row, Engine engine)
    {
        m_list.ensureRows();
        return *m_engineButtons.at(2 * (row - 1) + (engine == Engine::Baidu ? 0 : 1));
    }
    // An engine button of a row at `left`: its highlight under it, lit while the mouse is over it.
    // Row i's keyword, from its start and whole in its tooltip should it not fit.
    void showKeyword(int row);
    void buildEngineButton(int row, int left, int top, Engine engine);
    void search(int row, Engine engine);
    void save();

    KeywordStore m_store;
    EditedRecord<QString> m_edited;
    ControlArray<Label> m_lb;
    // Row i's Baidu button at 2 * (i - 1), its Google button next to it.
    std::vector<std::unique_ptr<HotButton>> m_engineButtons;
};
