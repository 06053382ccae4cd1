#pragma once

#include "core/ui/ControlArray.h"
#include "core/ui/KitWindow.h"
#include "core/ui/RowList.h"
#include "search/KeywordStore.h"

#include <QPoint>

// The keyword search window: the 100 keywords in a scrolling list, each with a Baidu and a Google button that
// open a search for it; the edit button of a row opens the edit panel over it. Created hidden at start-up and
// placed once beside where the main window then stands; shown and hidden by the main window.
class blS : public KitWindow
{
    Q_OBJECT

public:
    explicit blS(const QPoint& mainTopLeft);

    RowList& list() { return m_list; }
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

    void ShuTop();
    void Off_mk() override;
    void An_Move(int index) override;
    void An_Down(int index) override;

    const KeywordStore& store() const { return m_store; }

protected:
    // A close request hides the window, as its exit button does.
    void closeRequested() override { An_Down(2); }
    void showEvent(QShowEvent* e) override;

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
    // Shows a store failure beside the open edit panel, or over the foot of
    // the list, or clears the message on success.
    StoreResult report(const StoreResult& result);
    void buildRow(int row, int top);
    // An engine button of a row at `left`: its highlight under it, lit while the mouse is over it.
    void buildEngineButton(int row, int left, int top, Engine engine);
    void search(int row, Engine engine);
    void openEdit(int row);
    void save();

    KeywordStore m_store;
    RowList m_list;
    MessageLabel* m_message;
    ControlArray<Label> m_lb;
    ControlArray<Image> m_an2;
    ControlArray<Image> m_an2B;
    ControlArray<Image> m_an3;
    ControlArray<Image> m_an3B;
};
