/*
 * Keeps one confirmation popup loaded through the file-level pointer `loaded`: instance() builds
 * it on demand, confirmAt() moves it, starts its timer and shows it, and the timer's tick runs
 * expire(), which hides it, clears the pointer and schedules its deletion, so the next
 * confirmation builds a fresh one. The destructor clears the pointer only while it still names
 * this popup.
 */
#include "core/ui/CopyConfirmPopup.h"

#include "core/ui/Skin.h"
#include "core/ui/WindowOps.h"

#include <QPainter>

namespace {

CopyConfirmPopup* loaded = nullptr;

} // namespace

CopyConfirmPopup::CopyConfirmPopup()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("ok"));
    setWindowTitle(QStringLiteral("已复制"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_picture = Skin::picture(QStringLiteral("ok"));
    m_timer = new Timer(this, [this] { expire(); });
    // Load: corner, on top, timer off at 500 ms, 23 x 15.
    setGeometry(0, 0, 0, 0);
    keepOnTop(this);
    // The timer stays off after loading; only confirmAt starts the 500 ms countdown.
    m_timer->setEnabled(false);
    m_timer->setInterval(500);
    resize(23, 15);
}

CopyConfirmPopup::~CopyConfirmPopup()
{
    if (loaded == this)
        loaded = nullptr;
}

CopyConfirmPopup& CopyConfirmPopup::instance()
{
    if (!loaded)
        loaded = new CopyConfirmPopup();
    return *loaded;
}

bool CopyConfirmPopup::isLoaded()
{
    return loaded != nullptr;
}

void CopyConfirmPopup::confirmAt(const QPoint& topLeft)
{
    CopyConfirmPopup& popup = instance();
    popup.move(topLeft);
    popup.m_timer->setEnabled(true);
    keepOffTaskBar(&popup);
    popup.show();
}

void CopyConfirmPopup::expire()
{
    m_timer->setEnabled(false);
    hide();
    // Cleared before deleteLater, so a confirmAt arriving before the deletion runs loads a new
    // popup instead of reusing this dying one.
    loaded = nullptr;
    deleteLater();
}

void CopyConfirmPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(rect(), m_picture);
}

bool copyAndConfirm(const QString& text, const QPoint& popupAt, Desktop::Clip kind)
{
    if (text.isEmpty())
        return false;
    Desktop::current().setClipboardText(text, kind);
    CopyConfirmPopup::confirmAt(popupAt);
    return true;
}
