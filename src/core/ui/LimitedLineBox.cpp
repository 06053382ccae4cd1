#include "core/ui/LimitedLineBox.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QValidator>

namespace {

// What the box itself would make of a pasted or dropped text: one line.
qsizetype lineLength(const QString& text)
{
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    QString line = end < 0 ? text : text.left(end);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line.size();
}

// Whatever way in the events below do not see (a paste from the context
// menu, the middle button's selection) is refused whole too, silently: a
// text past the limit is never valid, so the box undoes the change.
class LengthLimit : public QValidator
{
public:
    LengthLimit(const LimitedLineBox* box) : QValidator(const_cast<LimitedLineBox*>(box)), m_box(box) {}
    State validate(QString& input, int&) const override
    {
        return input.size() > m_box->limit() ? Invalid : Acceptable;
    }

private:
    const LimitedLineBox* m_box;
};

} // namespace

LimitedLineBox::LimitedLineBox(QWidget* parent) : TextBox(parent)
{
    setValidator(new LengthLimit(this));
}

qsizetype LimitedLineBox::room() const
{
    return qsizetype(m_limit) - text().size() + selectedText().size();
}

bool LimitedLineBox::fits(qsizetype offered)
{
    if (offered <= room() || isReadOnly())
        return true;
    if (onRefused)
        onRefused(static_cast<int>(offered), static_cast<int>(qMax<qsizetype>(room(), 0)));
    return false;
}

void LimitedLineBox::keyPressEvent(QKeyEvent* e)
{
    qsizetype offered = 0;
    if (e == QKeySequence::Paste) {
        if (const QClipboard* clipboard = QGuiApplication::clipboard())
            offered = lineLength(clipboard->text());
    } else if (const QString typed = e->text(); !typed.isEmpty() && typed.at(0).isPrint()) {
        offered = typed.size();
    }
    if (!fits(offered)) {
        e->accept();
        return;
    }
    TextBox::keyPressEvent(e);
}

void LimitedLineBox::inputMethodEvent(QInputMethodEvent* e)
{
    if (!fits(e->commitString().size())) {
        // Drop the commit, and with it whatever the input method was composing.
        QInputMethodEvent cleared;
        TextBox::inputMethodEvent(&cleared);
        e->accept();
        return;
    }
    TextBox::inputMethodEvent(e);
}

void LimitedLineBox::dropEvent(QDropEvent* e)
{
    if (e->mimeData() && e->mimeData()->hasText() && !fits(lineLength(e->mimeData()->text()))) {
        e->ignore();
        return;
    }
    TextBox::dropEvent(e);
}
