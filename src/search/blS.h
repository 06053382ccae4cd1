#pragma once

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
    // The edit panel, laid over the row being edited.
    PictureBox* PicEdit;

    void ShuTop();
    void Off_mk() override;
    void An_Down(int index) override;

    const KeywordStore& store() const { return m_store; }

protected:
    // A close request hides the window, as its exit button does.
    void closeRequested() override { An_Down(2); }
    void showEvent(QShowEvent* e) override;

private:
    void buildRow(int row, int top);
    void openEdit(int row);

    KeywordStore m_store;
    RowList m_list;
};
