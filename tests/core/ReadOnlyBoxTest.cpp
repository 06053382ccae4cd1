/*
 * Tests the read-only one-line and several-line boxes through one shared description of each kind.
 * They must ignore input method composition, never hold a selection from keys, select-all or a
 * drag, and pass mouse presses and releases to their onDown and onUp callbacks. A one-line box
 * must keep its cursor at the start, both kinds must take focus by Tab or Shift+Tab without any
 * cursor or selection signal, and they must run onActivate for Enter, keypad Enter, Space, Ctrl+C
 * and Ctrl+Insert only, leaving their text unchanged.
 */
#include "core/ui/ReadOnlyBox.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Wider than any box here, so a one-line box can only show its start if it keeps its cursor at
// position 0.
const QString Shown = QStringLiteral("k3p9d2w7，一个比框宽得多的值，从头显示");

// What a test needs of either kind of box.
struct Box
{
    const char* kind;
    std::function<QWidget*(QWidget*)> make;
    std::function<QString(QWidget*)> text;
    std::function<bool(QWidget*)> selected;
    std::function<void(QWidget*)> selectAll;
    // A QPlainTextEdit takes mouse events on its viewport, a QLineEdit on itself.
    std::function<QWidget*(QWidget*)> mouseTarget;
};

const Box Boxes[] = {
    {"line",
     [](QWidget* parent) {
         auto* box = new ReadOnlyLine(parent);
         box->setText(Shown);
         return box;
     },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->hasSelectedText(); },
     [](QWidget* w) { static_cast<QLineEdit*>(w)->selectAll(); }, [](QWidget* w) { return w; }},
    {"memo",
     [](QWidget* parent) {
         auto* box = new ReadOnlyMemo(parent);
         box->setPlainText(Shown + QStringLiteral("\n第二行"));
         return box;
     },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->textCursor().hasSelection(); },
     [](QWidget* w) { static_cast<QPlainTextEdit*>(w)->selectAll(); },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->viewport(); }},
};

} // namespace

TEST(ReadOnlyBox, TakesNoCompositionKeepsNoSelectionAndAClickOnlyReports)
{
    for (const Box& b : Boxes) {
        SCOPED_TRACE(b.kind);
        QWidget window;
        window.resize(300, 100);
        QWidget* box = b.make(&window);
        box->setGeometry(10, 10, 120, 40);
        window.show();
        // Every later check compares against this to show nothing was typed, pasted or composed
        // in.
        const QString before = b.text(box);

        // It can still be reached with Tab, but an input method never composes in it.
        EXPECT_NE(box->focusPolicy(), Qt::NoFocus);
        box->setFocus();
        EXPECT_FALSE(box->inputMethodQuery(Qt::ImEnabled).toBool());
        // The events are sent straight to the box, so the text must stay put even though the box
        // reported input methods as disabled.
        QInputMethodEvent composing(QStringLiteral("ni hao"), {});
        QApplication::sendEvent(box, &composing);
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("你好"));
        QApplication::sendEvent(box, &committed);
        EXPECT_EQ(b.text(box), before);

        // Keys and selections leave nothing selected.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
        EXPECT_FALSE(b.selected(box));
        b.selectAll(box);
        EXPECT_FALSE(b.selected(box));

        // A press and a release reach the callbacks, a drag selects nothing.
        auto* mouse = dynamic_cast<Mouse<QLineEdit>*>(box);
        auto* memo = dynamic_cast<Mouse<QPlainTextEdit>*>(box);
        QStringList seen;
        const auto down = [&](QMouseEvent*) { seen << QStringLiteral("down"); };
        const auto up = [&](QMouseEvent*) { seen << QStringLiteral("up"); };
        if (mouse) {
            mouse->onDown = down;
            mouse->onUp = up;
        } else {
            memo->onDown = down;
            memo->onUp = up;
        }
        QWidget* target = b.mouseTarget(box);
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(3, 5));
        // Moving 97 pixels with the button held is a drag that would select text in an ordinary
        // edit.
        QTest::mouseMove(target, QPoint(100, 20));
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(100, 20));
        // Exactly one down and then one up, nothing from the move.
        EXPECT_EQ(seen, QStringList({QStringLiteral("down"), QStringLiteral("up")}));
        EXPECT_FALSE(b.selected(box));
        EXPECT_EQ(b.text(box), before);
    }
}

TEST(ReadOnlyBox, ALineAlwaysShowsItsTextFromTheBeginning)
{
    QWidget window;
    auto* box = new ReadOnlyLine(&window);
    // Forty pixels wide, far narrower than Shown.
    box->setGeometry(0, 0, 40, 14);
    window.show();
    box->setFocus();
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"set", [&] { box->setText(Shown); }},
        {"End key", [&] { QTest::keyClick(box, Qt::Key_End); }},
        {"cursor moved", [&] { box->setCursorPosition(5); }},
        {"set again", [&] { box->setText(Shown + Shown); }},
    };
    for (const auto& [what, step] : steps) {
        step();
        // Cursor 0 after every step, including End and an explicit move, keeps the view on the
        // first characters.
        EXPECT_EQ(box->cursorPosition(), 0) << what;
        EXPECT_FALSE(box->hasSelectedText()) << what;
    }
}

TEST(ReadOnlyBox, ArrivingByTabOrShiftTabMovesNoCaretAndSelectsNothing)
{
    // A caret move or a selection told before the focus makes screen readers
    // take the box as already announced: they stay silent.
    for (const Box& b : Boxes) {
        for (const bool back : {false, true}) {
            SCOPED_TRACE(std::string(b.kind) + (back ? " by Shift+Tab" : " by Tab"));
            QWidget window;
            // Created before and after the box, so by Qt's default creation-order tab chain, Tab
            // from the first and Shift+Tab from the last both land on the box.
            auto* before = new QLineEdit(&window);
            QWidget* box = b.make(&window);
            auto* after = new QLineEdit(&window);
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            QWidget* from = back ? after : before;
            from->setFocus();
            // Counts any selection or cursor change while focus arrives.
            int told = 0;
            if (auto* line = qobject_cast<QLineEdit*>(box)) {
                QObject::connect(line, &QLineEdit::selectionChanged, [&] { ++told; });
                QObject::connect(line, &QLineEdit::cursorPositionChanged, [&] { ++told; });
            } else {
                auto* memo = qobject_cast<QPlainTextEdit*>(box);
                QObject::connect(memo, &QPlainTextEdit::selectionChanged, [&] { ++told; });
                QObject::connect(memo, &QPlainTextEdit::cursorPositionChanged, [&] { ++told; });
            }
            QTest::keyClick(from, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            ASSERT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(told, 0);
            EXPECT_FALSE(b.selected(box));
        }
    }
}

TEST(ReadOnlyBox, EnterSpaceAndTheCopyKeysDoWhatAClickDoes)
{
    const struct
    {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Whether the key should run onActivate once; Shift+Enter, a paste and a letter must not.
        bool runs;
    } cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Space", Qt::Key_Space, Qt::NoModifier, true},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, true},
        {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, true},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, false},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, false},
        {"a letter", Qt::Key_A, Qt::NoModifier, false},
    };
    for (const Box& b : Boxes) {
        QWidget window;
        QWidget* box = b.make(&window);
        int runs = 0;
        if (auto* line = dynamic_cast<ReadOnlyLine*>(box))
            line->onActivate = [&runs] { ++runs; };
        else
            dynamic_cast<ReadOnlyMemo*>(box)->onActivate = [&runs] { ++runs; };
        window.show();
        box->setFocus();
        // Compared after all keys, so Ctrl+V pastes nothing and a letter types nothing.
        const QString shown = b.text(box);
        for (const auto& c : cases) {
            const int before = runs;
            QTest::keyClick(box, c.key, c.modifiers);
            EXPECT_EQ(runs, before + (c.runs ? 1 : 0)) << b.kind << " " << c.what;
        }
        EXPECT_EQ(b.text(box), shown) << b.kind;
    }
}
