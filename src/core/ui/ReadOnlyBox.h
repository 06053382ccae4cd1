#pragma once

#include "core/ui/MouseControls.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextCursor>
#include <functional>
#include <type_traits>

// A box that shows a text to read or copy and is never typed in (the main
// window's title and article, the rows of the account and clippings lists).
// Whatever its focus policy, it takes no input-method composition: Qt
// answers Qt::ImEnabled with true for a read-only QLineEdit or
// QPlainTextEdit, so fcitx5 and ibus would draw a pre-edit into it that no
// copy gives. It keeps no selection, and a one-line box always shows its
// text from the beginning. The mouse goes to the callbacks alone: a press
// stays with the box (its release makes a click there) but neither moves a
// cursor nor selects, so a click copies and does nothing else. From the
// keyboard, Enter or Space does what the click does.
template <class Base> class ReadOnlyBox : public Mouse<Base>
{
public:
    explicit ReadOnlyBox(QWidget* parent) : Mouse<Base>(parent)
    {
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

    // What Enter or Space does when the keyboard has the box (its copy, where
    // a click copies); unset, the keys do what the box's kind does.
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
        const bool activates =
            e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
        if (activates && onActivate && e->modifiers() == Qt::NoModifier) {
            onActivate();
            e->accept();
            return;
        }
        Base::keyPressEvent(e);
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
