#include "core/ui/FigureLine.h"

#include "core/ui/ControlStyle.h"

#include <QElapsedTimer>
#include <QFontMetrics>

namespace {

const QColor Calm(0x00, 0x00, 0x80);

// A computation longer than this is felt between two keystrokes ...
constexpr qint64 FeltMs = 20;
// ... so the next one waits until the typing has paused this long.
constexpr int PauseMs = 300;
// The smallest letters a long line gets.
constexpr int MinimumPixels = 10;

} // namespace

FigureLine::FigureLine(QWidget* window, const QRect& place, Qt::Alignment alignment, Compute compute)
    : Label(window), m_compute(std::move(compute)), m_timer(new Timer(this, [this] { refresh(); }))
{
    setObjectName(QStringLiteral("FigureLine"));
    ControlStyle::plainLabel(this, ControlStyle::font(QStringLiteral("宋体"), 9), Calm);
    setTextFormat(Qt::PlainText);
    setAlignment(alignment | Qt::AlignVCenter);
    setGeometry(place);
    m_timer->setInterval(0);
}

void FigureLine::changed()
{
    if (!window()->isVisible()) {
        // Figures of texts the window no longer holds are never shown.
        m_timer->setEnabled(false);
        clear();
        return;
    }
    // Started again by every change: one computation for the whole burst.
    m_timer->setEnabled(true);
}

void FigureLine::refresh()
{
    m_timer->setEnabled(false);
    if (!window()->isVisible()) {
        clear();
        return;
    }
    QElapsedTimer took;
    took.start();
    setText(m_compute());
    fit();
    m_timer->setInterval(took.elapsed() > FeltMs ? PauseMs : 0);
}

void FigureLine::fit()
{
    // A line longer than its place takes smaller letters, down to what can
    // still be read; whatever is still cut off can be read in the tooltip.
    QFont font = ControlStyle::font(QStringLiteral("宋体"), 9);
    const auto wide = [&] { return QFontMetrics(font).horizontalAdvance(text()) > width(); };
    while (wide() && font.pixelSize() > MinimumPixels)
        font.setPixelSize(font.pixelSize() - 1);
    setFont(font);
    setToolTip(wide() ? text() : QString());
}
