#pragma once

#include "assist/InfoStore.h"
#include "core/ui/KitWindow.h"

#include <QPoint>

// The info assistant: one of eight groups of 21 contact details, each copied with a press.
// Created hidden at start-up, placed once beside where the main window then
// stands; shown and hidden by the main window.
class Fz : public KitWindow
{
    Q_OBJECT

public:
    explicit Fz(const QPoint& mainTopLeft);

    void An_Down(int index) override;

    const InfoStore& store() const { return m_store; }

protected:
    void closeRequested() override { hide(); }

private:
    InfoStore m_store;
};
