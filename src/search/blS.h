#pragma once

#include "search/KeywordStore.h"
#include "core/ui/KitWindow.h"

#include <QPoint>

// The keyword search window: the 100 keywords in a scrolling list, each with a Baidu and a Google button.
// Created hidden at start-up, placed once beside where the main window then
// stands; shown and hidden by the main window.
class blS : public KitWindow
{
    Q_OBJECT

public:
    explicit blS(const QPoint& mainTopLeft);

    void An_Down(int index) override;

    const KeywordStore& store() const { return m_store; }

protected:
    void closeRequested() override { hide(); }

private:
    KeywordStore m_store;
};
