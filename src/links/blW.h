#pragma once

#include "links/LinkStore.h"
#include "core/ui/KitWindow.h"

#include <QPoint>

// The link window: the 100 named web addresses in a scrolling list; a press on a name opens its address.
// Created hidden at start-up, placed once beside where the main window then
// stands; shown and hidden by the main window.
class blW : public KitWindow
{
    Q_OBJECT

public:
    explicit blW(const QPoint& mainTopLeft);

    void An_Down(int index) override;

    const LinkStore& store() const { return m_store; }

protected:
    void closeRequested() override { hide(); }

private:
    LinkStore m_store;
};
