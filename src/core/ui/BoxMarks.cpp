/*
 * BoxMarks keeps two sets of box indexes, one for boxes longer than their slot and one for boxes
 * whose cut text cannot be stored. changed() and checkStorable() update these sets. restyle() then
 * shows the mark as a frame on the window's outlines and as a box background. say() and
 * lineIsOurs() track the last message this object put on the shared message line, so that it
 * clears only its own message.
 */
#include "core/ui/BoxMarks.h"

#include "core/SlotFile.h"
#include "core/ui/ControlStyle.h"
#include "core/ui/KitWindow.h"
#include "core/ui/MessageLabel.h"

namespace {

// Background of a box that wears no mark.
const QColor Plain(0xFF, 0xFF, 0xFF);

} // namespace

BoxMarks::BoxMarks(KitWindow& window, MessageLabel& message, int first, int last, int width, BoxAt box,
                   NameOf name)
    : m_window(window), m_message(message), m_first(first), m_last(last), m_width(width),
      m_box(std::move(box)), m_name(std::move(name))
{}

QColor BoxMarks::frameColor(Mark mark)
{
    // Unstorable gets its own frame colour, and every other mark gets the second one.
    return mark == Mark::Unstorable ? QColor(0xE0, 0x00, 0x00) : QColor(0xF0, 0x80, 0x00);
}

QColor BoxMarks::backgroundColor(Mark mark)
{
    switch (mark) {
    case Mark::Unstorable:
        return QColor(0xFF, 0xD6, 0xD6);
    case Mark::TooLong:
        return QColor(0xFF, 0xF1, 0xC8);
    case Mark::None:
        break;
    }
    return Plain;
}

void BoxMarks::watch()
{
    // The window is the connection's context, so the connection ends with the window; k is
    // captured by value, so each box reports its own index.
    for (int k = m_first; k <= m_last; ++k)
        QObject::connect(m_box(k), &QLineEdit::textChanged, &m_window, [this, k] { changed(k); });
}

BoxMarks::Mark BoxMarks::markOf(int k) const
{
    // A box that is both too long and unstorable wears the Unstorable mark.
    if (m_unstorable.contains(k))
        return Mark::Unstorable;
    if (m_tooLong.contains(k))
        return Mark::TooLong;
    return Mark::None;
}

StoreResult BoxMarks::checkStorable()
{
    for (int k = m_first; k <= m_last; ++k) {
        TextBox* box = m_box(k);
        // What the slot will hold: the text cut to its width.
        const QString stored = Slot::fit(box->text(), m_width);
        const QString bad = Slot::firstUnstorable(stored);
        if (bad.isEmpty())
            continue;
        // Only the first failing box is marked and reported; boxes after it are not checked on
        // this call.
        m_unstorable.insert(k);
        restyle(k);
        const QString message = problem(k);
        say(k, message);
        box->setFocus();
        // The selection covers the first place where the bad part occurs in the cut text.
        box->setSelection(static_cast<int>(stored.indexOf(bad)), static_cast<int>(bad.size()));
        return StoreResult::failure(message);
    }
    return {};
}

void BoxMarks::changed(int k)
{
    const QString text = m_box(k)->text();
    // Example: with a width of 10, a 12-character text is too long and 10 characters are not.
    if (text.size() > m_width)
        m_tooLong.insert(k);
    else
        m_tooLong.remove(k);
    if (Slot::firstUnstorable(Slot::fit(text, m_width)).isEmpty())
        m_unstorable.remove(k);
    else
        m_unstorable.insert(k);
    restyle(k);

    // A box that is wrong says so as it is typed.
    if (const QString now = problem(k); !now.isEmpty()) {
        say(k, now);
        return;
    }
    // The line is left alone unless it still shows this object's last message and that message was
    // about this box.
    if (!lineIsOurs() || m_saidAbout != k)
        return;
    // Put right: the line turns to the next box still marked, or clears.
    for (int other = m_first; other <= m_last; ++other) {
        if (markOf(other) != Mark::None) {
            say(other, problem(other));
            return;
        }
    }
    // Forgetting the message makes lineIsOurs false until the next say.
    m_said.clear();
    m_saidAbout = 0;
    m_message.clearMessage();
}

QString BoxMarks::problem(int k) const
{
    const QString text = m_box(k)->text();
    if (m_unstorable.contains(k)) {
        const QString bad = Slot::firstUnstorable(Slot::fit(text, m_width));
        return Slot::unstorableReason(m_name(k), bad);
    }
    if (m_tooLong.contains(k))
        return QStringLiteral("%1有%2个字，保存时只保留前%3个字")
            .arg(m_name(k))
            .arg(text.size())
            .arg(m_width);
    return {};
}

void BoxMarks::say(int k, const QString& message)
{
    m_said = message;
    m_saidAbout = k;
    m_message.showMessage(message);
}

bool BoxMarks::lineIsOurs() const
{
    // Any other text on the line, or a hidden line, means someone else has replaced the message.
    return !m_said.isEmpty() && !m_message.isHidden() && m_message.message() == m_said;
}

void BoxMarks::restyle(int k)
{
    const Mark mark = markOf(k);
    // m_shown stores the mark last drawn, so an unchanged mark costs no repaint.
    if (m_shown.value(k, Mark::None) == mark)
        return;
    m_shown.insert(k, mark);
    TextBox* box = m_box(k);
    // The old frame is removed before the new one is added, so frames never pile up on one box.
    m_window.outlines().unmark(box->geometry());
    if (mark != Mark::None)
        m_window.outlines().mark(box->geometry(), frameColor(mark));
    // Only the background follows the mark; the box keeps its current text colour.
    ControlStyle::setColors(box, box->palette().color(QPalette::Text), backgroundColor(mark));
}
