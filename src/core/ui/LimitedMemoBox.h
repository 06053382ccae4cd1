#pragma once

#include "core/ui/MouseControls.h"

#include <functional>

class QMimeData;

// A several-line box that never holds more than maxLength() characters
// (UTF-16 units, as the slot files count them). Typing, an input method's
// commit, a paste or a drop that would take the text past the limit is
// refused whole, so nothing is ever cut behind the user's back; onRefused
// then tells how many characters were offered and how many would still fit.
class LimitedMemoBox : public MemoBox
{
public:
    explicit LimitedMemoBox(QWidget* parent);

    void setMaxLength(int length) { m_maxLength = length; }
    int maxLength() const { return m_maxLength; }
    // Characters in the box; a line break counts as one.
    int length() const;

    std::function<void(int offered, int room)> onRefused;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many characters fit in place of the selection.
    qsizetype room() const;
    void refuse(qsizetype offered);

    int m_maxLength = 32767;
};
