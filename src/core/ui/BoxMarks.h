#pragma once

#include "core/StoreResult.h"
#include "core/ui/MouseControls.h"

#include <QHash>
#include <QSet>
#include <functional>

class KitWindow;
class MessageLabel;

// What an editor tells about its boxes, each the working copy of a slot of
// `width` characters. A box that the save would cut (longer than its slot),
// or whose kept part holds a character the file cannot keep, is marked while
// it is, and the message line says so as it is typed. Before a save, the
// first box that cannot be stored is named in the window's own terms, focused
// and marked, and the save is refused. A mark goes away when its box is put
// right, and with it the message about that box.
class BoxMarks
{
public:
    using BoxAt = std::function<TextBox*(int)>;
    using NameOf = std::function<QString(int)>;

    enum class Mark
    {
        None,
        TooLong,
        Unstorable
    };

    // Boxes first to last; `box` must not fill a lazily filled editor.
    BoxMarks(KitWindow& window, MessageLabel& message, int first, int last, int width, BoxAt box,
             NameOf name);

    // From now on every change of a box's text checks that box.
    void watch();
    // Success when every box can be stored as it will be cut; otherwise the
    // first box that cannot is named, focused and marked, and the failure
    // carries the message.
    StoreResult checkStorable();

    Mark markOf(int k) const;
    static QColor frameColor(Mark mark);
    static QColor backgroundColor(Mark mark);

private:
    void changed(int k);
    void restyle(int k);
    QString problem(int k) const;
    void say(int k, const QString& message);
    bool lineIsOurs() const;

    KitWindow& m_window;
    MessageLabel& m_message;
    int m_first;
    int m_last;
    int m_width;
    BoxAt m_box;
    NameOf m_name;
    QSet<int> m_tooLong;
    QSet<int> m_unstorable;
    QHash<int, Mark> m_shown; // the mark each box wears now
    QString m_said;           // the last message about a box
    int m_saidAbout = 0;
};
