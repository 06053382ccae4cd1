#pragma once

#include "core/ui/Controls.h"

#include <functional>

// An editor's line edits first to last, mirroring the box texts its store
// holds. After a load the edits take the store's texts when the editor next
// shows (or a box is touched): filling a hidden editor on every tag change
// would lay out a hundred texts for nothing. Until then the store holds the
// working copy.
class LazyBoxes
{
public:
    using BoxAt = std::function<TextBox*(int)>;
    using TextAt = std::function<QString&(int)>;

    LazyBoxes(int first, int last, BoxAt box, TextAt text);

    // The store's texts go to the boxes: now when `now`, else when next needed.
    void fromStore(bool now);
    // Fills the boxes if the store's texts are still waiting.
    void fill() const;
    // The boxes' texts go to the store (unless the store's are still waiting).
    void toStore() const;

private:
    int m_first;
    int m_last;
    BoxAt m_box;
    TextAt m_text;
    mutable bool m_pending = false;
};
