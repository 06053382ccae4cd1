/*
 * Keeps at most one small frameless picture popup, recorded in the file-level pointer. form()
 * creates it on first need, and confirmAt() places it, starts its timer and shows it. The first
 * tick hides it, forgets it and schedules its deletion, so the next confirmation builds a fresh
 * popup. CopyAndConfirm shows it only after putting non-empty text on the clipboard.
 */
#include "core/ui/ok.h"

#include "core/ui/Skin.h"
#include "core/ui/WindowOps.h"

#include <QPainter>

namespace {

ok* loaded = nullptr;

} // namespace

ok::ok() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("ok"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_picture = Skin::picture(QStringLiteral("ok"));
    Tim = new Timer(this, [this] { Tim_Timer(); });
    // Load: corner, on top, timer off at 500 ms, 23 x 15.
    setGeometry(0, 0, 0, 0);
    SetTopmost(this);
    Tim->setEnabled(false);
    Tim->setInterval(500);
    resize(23, 15);
}

ok::~ok()
{
    // The pointer is cleared only while it still names this popup: the tick has already cleared
    // it, and a newer popup may hold it by the time this one is deleted.
    if (loaded == this)
        loaded = nullptr;
}

ok& ok::form()
{
    if (!loaded)
        loaded = new ok();
    return *loaded;
}

bool ok::isLoaded()
{
    return loaded != nullptr;
}

void ok::confirmAt(const QPoint& topLeft)
{
    ok& popup = form();
    popup.move(topLeft);
    popup.Tim->setEnabled(true);
    popup.show();
}

void ok::Tim_Timer()
{
    Tim->setEnabled(false);
    hide();
    loaded = nullptr;
    deleteLater();
}

void ok::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(rect(), m_picture);
}

bool CopyAndConfirm(const QString& text, const QPoint& popupAt, Desktop::Clip kind)
{
    if (text.isEmpty())
        return false;
    Desktop::current().setClipboardText(text, kind);
    ok::confirmAt(popupAt);
    return true;
}
