#pragma once

#include "core/ui/KitWindow.h"

#include <functional>

// The notice a second copy shows: the program already runs and should not be
// opened twice. A press anywhere on it ends this copy.
class SecondCopyNotice : public KitWindow
{
public:
    explicit SecondCopyNotice(std::function<void()> endProgram);

    void commandPressed(int) override {}

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    std::function<void()> m_endProgram;
};
