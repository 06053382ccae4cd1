#pragma once

#include "core/ui/FigureLine.h"
#include "support/WindowDriver.h"

#include <QLabel>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

// What the title and article editors' tests check of their figures' line.
namespace FigureChecks {

// The line's text once the changes in hand are handled (the gathering timer's tick).
inline QString settled(FigureLine* line)
{
    line->timer()->tick();
    return line->text();
}

// After `typing` (none: nothing typed) the line tells `expected`. A keystroke
// only asks for the figures; they follow once the events in hand are
// handled, so a burst of keys costs one count.
inline void expectAfterTyping(FigureLine* line, const std::function<void()>& typing, const QString& expected)
{
    const QString before = settled(line);
    if (typing) {
        typing();
        EXPECT_TRUE(line->timer()->isEnabled());
        EXPECT_EQ(line->text(), before);
    }
    EXPECT_EQ(settled(line), expected);
    EXPECT_FALSE(line->timer()->isEnabled());
    EXPECT_FALSE(line->isHidden());
}

// A way for an editor to come to tell a message, and to put it away again.
struct Telling
{
    const char* what;
    std::function<void()> tell;
    std::function<void()> clear;
    const char16_t* after; // the figures once the message is put away
};

// The message `way.tell` brings hides the line; once `way.clear` puts it
// away the line shows again, current.
inline void expectHiddenWhileTold(FigureLine* line, QLabel* message, const Telling& way)
{
    way.tell();
    ASSERT_FALSE(message->isHidden());
    EXPECT_TRUE(line->isHidden());

    way.clear();
    EXPECT_TRUE(message->isHidden());
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(settled(line), QString::fromUtf16(way.after));
}

// The tags an editor is opened on in expectCountedOnlyWhileShown, with the
// lines they give.
struct Openings
{
    int first;
    QString firstLine;
    int next;
    QString nextLine;
};

// An editor counts only while it shows. Made and loaded while hidden, as at
// start-up, it leaves the line empty; opened as the main window opens it
// (`open` loads a tag, `start` starts the editing), it counts; left, and
// opened again on another tag, it shows no figures of the old one in between.
template <class Editor, class Open, class Start>
void expectCountedOnlyWhileShown(Editor& editor, Open open, Start start, const Openings& tags)
{
    FigureLine* line = editor.figures();
    ASSERT_TRUE(open(tags.first).ok());
    line->timer()->tick();
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_FALSE(line->timer()->isEnabled());

    editor.show();
    ASSERT_TRUE(open(tags.first).ok());
    start();
    EXPECT_TRUE(line->timer()->isEnabled());
    EXPECT_EQ(settled(line), tags.firstLine);

    WindowDriver::press(editor, 2); // leaves the editor
    ASSERT_TRUE(editor.isHidden());
    line->timer()->tick();
    ASSERT_TRUE(open(tags.next).ok());
    EXPECT_TRUE(line->text().isEmpty());
    editor.show();
    EXPECT_EQ(settled(line), tags.nextLine);
}

// The line lies inside the window, over no other control nor the frame and
// marks one pixel around it, and its text fits it whole.
inline void expectLineClearOfControls(QWidget& window, const FigureLine* line, const QWidget* message)
{
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width());
    const QRect place = line->geometry();
    EXPECT_TRUE(window.rect().contains(place));
    for (const QWidget* c : window.findChildren<QWidget*>()) {
        if (c == line || c == message || c->isWindow())
            continue;
        const QRect taken = Outlines::frameOf(QRect(c->mapTo(&window, QPoint(0, 0)), c->size()));
        EXPECT_FALSE(taken.intersects(place)) << c->objectName().toStdString();
    }
}

} // namespace FigureChecks
