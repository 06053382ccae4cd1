#pragma once

#include "clippings/ClipStore.h"
#include "core/ui/KitWindow.h"
#include "core/ui/RowList.h"

#include <QPoint>

// The clippings window: the 100 clippings in a scrolling list; a click on a row copies the whole clipping,
// the edit button of a row opens the clipping editor on it. Created hidden at start-up and placed once beside
// where the main window then stands; shown and hidden by the main window.
class blF : public KitWindow
{
    Q_OBJECT

public:
    explicit blF(const QPoint& mainTopLeft);

    RowList& list() { return m_list; }

    void ShuTop();
    void Off_mk() override;
    void An_Down(int index) override;

    const ClipStore& store() const { return m_store; }

protected:
    // A close request hides the window, as its exit button does.
    void closeRequested() override { An_Down(2); }
    void showEvent(QShowEvent* e) override;

private:
    void buildRow(int row, int top);
    void openEdit(int row);

    ClipStore m_store;
    RowList m_list;
};
