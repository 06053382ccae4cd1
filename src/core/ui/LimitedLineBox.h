#pragma once

#include "core/ui/MouseControls.h"

#include <functional>

// A one-line box that never holds more than limit() characters (UTF-16
// units, as the slot files count them). Typing, an input method's commit, a
// paste or a drop that would take the text past the limit is refused whole,
// as the several-line LimitedMemoBox does, and onRefused tells how many
// characters were offered and how many would still fit. Qt's own maxLength
// would cut such a commit silently, so it stays at its largest.
class LimitedLineBox : public TextBox
{
public:
    explicit LimitedLineBox(QWidget* parent);

    void setLimit(int limit) { m_limit = limit; }
    int limit() const { return m_limit; }

    std::function<void(int offered, int room)> onRefused;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // How many characters fit in place of the selection.
    qsizetype room() const;
    // False, after telling so, when `offered` characters do not fit.
    bool fits(qsizetype offered);

    int m_limit = 32767;
};
