#pragma once

#include "core/ui/MouseControls.h"

#include <functional>

// An editor's line edits first to last, mirroring a list of texts, its
// working copy. After a load the edits take the texts when the editor next
// shows (or a box is touched): filling a hidden editor on every tag change
// would lay out a hundred texts for nothing. Until then the list holds the
// working copy.
class LazyBoxes
{
public:
    using BoxAt = std::function<TextBox*(int)>;
    using TextAt = std::function<QString&(int)>;

    LazyBoxes(int first, int last, BoxAt box, TextAt text);

    // The texts go to the boxes: now when `now`, else when next needed.
    void fromTexts(bool now);
    // Fills the boxes if the texts are still waiting.
    void fill() const;
    // The boxes' texts go to the list (unless the list's are still waiting).
    void toTexts() const;

private:
    int m_first;
    int m_last;
    BoxAt m_box;
    TextAt m_text;
    mutable bool m_pending = false;
};
