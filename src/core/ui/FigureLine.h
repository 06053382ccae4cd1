#pragma once

#include "core/ui/MouseControls.h"
#include "core/ui/Timer.h"

#include <functional>

// A calm line that tells what a window's texts add up to (how many titles a
// tag can give, say), recomputed as they change. Changes are gathered: a
// burst of keystrokes costs one computation once the events in hand are
// handled, and after a computation slow enough to be felt the next one waits
// for a pause in the typing. Nothing is computed while the window is hidden:
// the line forgets its text then and computes it afresh once the window shows.
class FigureLine : public Label
{
public:
    using Compute = std::function<QString()>;

    FigureLine(QWidget* window, const QRect& place, Qt::Alignment alignment, Compute compute);

    // The texts changed, or the window showed: recompute soon.
    void changed();
    // Recomputes now, when the window is shown (the gathering timer's tick).
    void refresh();

    Timer* timer() const { return m_timer; }

private:
    void fit();

    Compute m_compute;
    Timer* m_timer;
};
