#pragma once

#include "core/ui/AccessibleTextBox.h"
#include "core/ui/MouseControls.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTextCursor>
#include <functional>
#include <type_traits>

// Whether a key does what a click on a box that copies does: Enter, Space or
// the copy keys (Ctrl+C).
inline bool isCopyKey(const QKeyEvent* e)
{
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return (plain &&
            (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) ||
           e->matches(QKeySequence::Copy);
}

// Runs `activate` on a copy key (once: not again as the key repeats);
// whether the key was one, and taken.
inline bool runOnCopyKey(QKeyEvent* e, const std::function<void()>& activate)
{
    if (!activate || !isCopyKey(e))
        return false;
    e->accept();
    if (!e->isAutoRepeat())
        activate();
    return true;
}

// A box that shows a text to read or copy and is never typed in (the main
// window's title and article, the rows of the account and clippings lists).
// Whatever its focus policy, it takes no input-method composition: Qt
// answers Qt::ImEnabled with true for a read-only QLineEdit or
// QPlainTextEdit, so fcitx5 and ibus would draw a pre-edit into it that no
// copy gives. It keeps no selection, and a one-line box always shows its
// text from the beginning. The mouse goes to the callbacks alone: a press
// stays with the box (its release makes a click there) but neither moves a
// cursor nor selects, so a click copies and does nothing else. From the
// keyboard, Enter, Space or the copy keys (Ctrl+C) do what the click does.
// Screen readers hear the whole text whenever the keyboard comes to the box
// (see AccessibleTextBox).
template <class Base> class ReadOnlyBox : public Mouse<Base>
{
public:
    explicit ReadOnlyBox(QWidget* parent) : Mouse<Base>(parent)
    {
        AccessibleTextBox::install();
        this->setReadOnly(true);
        this->setAttribute(Qt::WA_InputMethodEnabled, false);
        this->setContextMenuPolicy(Qt::NoContextMenu);
        if constexpr (std::is_base_of_v<QLineEdit, Base>) {
            QObject::connect(this, &QLineEdit::selectionChanged, this, [this] {
                if (this->hasSelectedText())
                    this->deselect();
            });
            // Keys that move the cursor would scroll a long text away from its start.
            QObject::connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
                if (now != 0)
                    this->setCursorPosition(0);
            });
            QObject::connect(this, &QLineEdit::textChanged, this, [this] { this->setCursorPosition(0); });
        } else {
            QObject::connect(this, &QPlainTextEdit::selectionChanged, this, [this] {
                QTextCursor cursor = this->textCursor();
                if (cursor.hasSelection()) {
                    cursor.clearSelection();
                    this->setTextCursor(cursor);
                }
            });
        }
    }

    // What Enter, Space or Ctrl+C does when the keyboard has the box (its
    // copy, where a click copies); unset, the keys do what the box's kind does.
    std::function<void()> onActivate;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        if (query == Qt::ImEnabled)
            return false;
        return Base::inputMethodQuery(query);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!runOnCopyKey(e, onActivate))
            Base::keyPressEvent(e);
    }

    void focusInEvent(QFocusEvent* e) override
    {
        // A one-line box reached by Tab would select its whole text (moving
        // the caret to the end) before the focus is told to screen readers,
        // which then take the box as announced and stay silent. The box keeps
        // no selection anyway: it hears of the focus as if it came any other way.
        QFocusEvent quiet(e->type(), Qt::OtherFocusReason);
        Base::focusInEvent(&quiet);
    }

    // Should an input method send anything all the same, it is dropped.
    void inputMethodEvent(QInputMethodEvent* e) override { e->ignore(); }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (this->onDown)
            this->onDown(e);
        e->accept();
    }
    // A double click sent here is a second press; the program's windows
    // drop it before it comes (DoubleClickGuard), so a click copies once.
    void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (this->onMove)
            this->onMove(e);
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (this->onUp)
            this->onUp(e);
        e->accept();
    }
};

using ReadOnlyLine = ReadOnlyBox<QLineEdit>;
using ReadOnlyMemo = ReadOnlyBox<QPlainTextEdit>;
