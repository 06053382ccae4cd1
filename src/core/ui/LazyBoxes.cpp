#include "core/ui/LazyBoxes.h"

LazyBoxes::LazyBoxes(int first, int last, BoxAt box, TextAt text)
    : m_first(first), m_last(last), m_box(std::move(box)), m_text(std::move(text))
{}

void LazyBoxes::fromTexts(bool now)
{
    m_pending = true;
    if (now)
        fill();
}

void LazyBoxes::fill() const
{
    if (!m_pending)
        return;
    m_pending = false;
    for (int k = m_first; k <= m_last; ++k) {
        TextBox* box = m_box(k);
        box->setText(m_text(k));
        // A long text shows from its start, not scrolled to the cursor at its end.
        box->setCursorPosition(0);
    }
}

void LazyBoxes::toTexts() const
{
    if (m_pending)
        return;
    for (int k = m_first; k <= m_last; ++k)
        m_text(k) = m_box(k)->text();
}
