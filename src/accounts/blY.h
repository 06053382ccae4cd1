#pragma once

#include "accounts/AccountStore.h"
#include "core/ui/KitWindow.h"
#include "core/ui/RowList.h"

#include <QPoint>

// The account window: the 100 account records in a scrolling list; a click copies a user name, password or
// mailbox, the edit button of a row opens the edit panel over it, where the generator can make up an account.
// Created hidden at start-up and placed once beside where the main window then
// stands; shown and hidden by the main window.
class blY : public KitWindow
{
    Q_OBJECT

public:
    explicit blY(const QPoint& mainTopLeft);

    RowList& list() { return m_list; }
    // The edit panel, laid over the row being edited.
    PictureBox* PicEdit;

    void ShuTop();
    void Off_mk() override;
    void An_Down(int index) override;

    const AccountStore& store() const { return m_store; }

protected:
    // A close request hides the window, as its exit button does.
    void closeRequested() override { An_Down(2); }
    void showEvent(QShowEvent* e) override;

private:
    void buildRow(int row, int top);
    void openEdit(int row);

    AccountStore m_store;
    RowList m_list;
};
