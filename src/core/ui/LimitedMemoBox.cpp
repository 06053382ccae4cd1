#include "core/ui/LimitedMemoBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace {

// How many characters a key press types into a plain text box: a line break
// for Enter, the key's text when it is printable or a tab, else none.
qsizetype typedLength(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return 1;
    const QString text = e->text();
    if (!text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t')))
        return text.size();
    return 0;
}

} // namespace

LimitedMemoBox::LimitedMemoBox(QWidget* parent) : MemoBox(parent) {}

int LimitedMemoBox::length() const
{
    // The document counts one closing paragraph separator more than the text has.
    return document()->characterCount() - 1;
}

qsizetype LimitedMemoBox::room() const
{
    const QTextCursor cursor = textCursor();
    return qsizetype(m_maxLength) - length() + (cursor.selectionEnd() - cursor.selectionStart());
}

void LimitedMemoBox::refuse(qsizetype offered)
{
    if (onRefused)
        onRefused(static_cast<int>(offered), static_cast<int>(qMax<qsizetype>(room(), 0)));
}

void LimitedMemoBox::keyPressEvent(QKeyEvent* e)
{
    // Paste shortcuts come back through insertFromMimeData.
    if (const qsizetype typed = typedLength(e); typed > room() && !isReadOnly()) {
        e->accept();
        refuse(typed);
        return;
    }
    MemoBox::keyPressEvent(e);
}

void LimitedMemoBox::inputMethodEvent(QInputMethodEvent* e)
{
    if (const qsizetype committed = e->commitString().size(); committed > room() && !isReadOnly()) {
        // Drop the commit, and with it whatever the input method was composing.
        QInputMethodEvent cleared;
        MemoBox::inputMethodEvent(&cleared);
        e->accept();
        refuse(committed);
        return;
    }
    MemoBox::inputMethodEvent(e);
}

void LimitedMemoBox::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText()) {
        // A Windows line end becomes one line break in the box.
        const QString text = source->text();
        if (const qsizetype pasted = text.size() - text.count(QStringLiteral("\r\n")); pasted > room()) {
            refuse(pasted);
            return;
        }
    }
    MemoBox::insertFromMimeData(source);
}
