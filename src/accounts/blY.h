#pragma once

#include "accounts/AccountStore.h"
#include "core/ui/KitWindow.h"

#include <QPoint>

// The account window: the 100 account records in a scrolling list, copied with a click and edited with the generator's help.
// Created hidden at start-up, placed once beside where the main window then
// stands; shown and hidden by the main window.
class blY : public KitWindow
{
    Q_OBJECT

public:
    explicit blY(const QPoint& mainTopLeft);

    void An_Down(int index) override;

    const AccountStore& store() const { return m_store; }

protected:
    void closeRequested() override { hide(); }

private:
    AccountStore m_store;
};
