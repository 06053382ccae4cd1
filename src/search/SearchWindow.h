#pragma once

#include "core/ui/CollectionWindow.h"
#include "core/ui/ControlArray.h"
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
    Image* An2(int row) { return rowControl(m_an2, row); }
    Image* An2B(int row) { return rowControl(m_an2B, row); }
    Image* An3(int row) { return rowControl(m_an3, row); }
    Image* An3B(int row) { return rowControl(m_an3B, row); }
    // The edit panel, laid over the row being edited: the keyword box and the save button.
    PictureBox* PicEdit;
    TextBox* Text1;
    Image* ImSave;
    Image* ImSaveB;

    void ensureAndLoad();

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
    // An engine button of a row at `left`: its highlight under it, lit while the mouse is over it.
    void buildEngineButton(int row, int left, int top, Engine engine);
    void search(int row, Engine engine);
    void save();

    KeywordStore m_store;
    ControlArray<Label> m_lb;
    ControlArray<Image> m_an2;
    ControlArray<Image> m_an2B;
    ControlArray<Image> m_an3;
    ControlArray<Image> m_an3B;
};
