#pragma once

#include "clippings/ClipStore.h"
#include "core/ui/KitWindow.h"

#include <QPoint>

// The clippings window: the 100 clippings in a scrolling list; a click copies one, its edit button opens the clipping editor.
// Created hidden at start-up, placed once beside where the main window then
// stands; shown and hidden by the main window.
class blF : public KitWindow
{
    Q_OBJECT

public:
    explicit blF(const QPoint& mainTopLeft);

    void An_Down(int index) override;

    const ClipStore& store() const { return m_store; }

protected:
    void closeRequested() override { hide(); }

private:
    ClipStore m_store;
};
