#include "core/ui/KitWindow.h"

#include "core/ui/AccessibleTextBox.h"
#include "core/ui/DoubleClickGuard.h"
#include "core/ui/WindowOps.h"

#include <QAccessibleWidget>
#include <QBitmap>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>

namespace {

// Only pixels at (or within antialiasing reach of) #FF00FF count as key colour.
bool isKeyColor(QRgb c)
{
    return qRed(c) >= 240 && qGreen(c) <= 24 && qBlue(c) >= 240;
}

// The picture a container shows, so that a command's highlight can be a lit
// copy of the face it covers.
QPixmap pictureOf(QWidget* container)
{
    if (auto* window = dynamic_cast<KitWindow*>(container))
        return window->picture();
    if (auto* box = dynamic_cast<PictureBox*>(container))
        return box->picture();
    return {};
}

// Screen readers know a kit window as a window, named by its title.
QAccessibleInterface* accessibleKitWindow(const QString&, QObject* object)
{
    if (auto* window = dynamic_cast<KitWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

} // namespace

KitWindow::KitWindow(const QString& name, Style style)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_style(style)
{
    static const bool known = (QAccessible::installFactory(accessibleKitWindow), true);
    (void)known;
    DoubleClickGuard::install();
    AccessibleTextBox::install();
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A helper window beside the active one shows its buttons' tooltips too.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Where no window shape is honoured, the key colour is drawn transparent.
    if (m_style.colorKey && seeThroughIsDrawn())
        setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

void KitWindow::applyLoadStyle()
{
    if (m_style.moveToCornerFirst)
        setGeometry(0, 0, 0, 0);
    keepOnTop(this);
    if (m_style.colorKey)
        applyColorKey();
}

void KitWindow::applyColorKey()
{
    setBackColor(QColor(0xFF, 0x00, 0xFF));
    setColorKeyed(true);
}

void KitWindow::createButtons(int count, const QStringList& tooltips,
                              const std::function<QWidget*(int)>& container)
{
    for (int i = 1; i <= count; ++i) {
        QWidget* parent = container ? container(i) : this;
        auto button = std::make_unique<HotButton>(parent, QStringLiteral("An%1").arg(i),
                                                  QStringLiteral("AnB%1").arg(i));
        button->setTooltip(tooltips.value(i));
        button->onHover = [this, i] { commandHovered(i); };
        button->onRun = [this, i] { commandPressed(i); };
        m_commands.push_back(std::move(button));
    }
}

void KitWindow::placeCommand(int index, int left, int top, int width, int height)
{
    // The light is a lit copy of the face the command covers, in the window's
    // picture or in that of the picture box that carries the command.
    QWidget* container = An(index)->parentWidget();
    m_commands.at(index - 1)->place(QRect(left, top, width, height),
                                    [container] { return pictureOf(container); });
}

void KitWindow::setCommandCaptions(const QStringList& captions)
{
    for (int i = 0; i < captions.size() && i < commandCount(); ++i)
        m_commands.at(i)->setCaption(captions.at(i));
}

void KitWindow::unlightCommands()
{
    for (const auto& command : m_commands)
        command->unlight();
}

void KitWindow::commandHovered(int index)
{
    unlightCommands();
    An(index)->raise();
}

void KitWindow::setColorKeyed(bool keyed)
{
    m_colorKeyed = keyed;
    if (isVisible() || !keyed)
        updateColorKeyMask();
}

void KitWindow::updateColorKeyMask()
{
    if (!m_colorKeyed || width() <= 0 || height() <= 0) {
        clearMask();
        m_seeThrough = QRegion();
        return;
    }
    // The key colour comes from the back colour and the background picture;
    // the skins keep every control inside the picture's solid parts, so the
    // picture alone decides, one image pixel per window pixel.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(backColor().isValid() ? backColor() : QColor(Qt::white));
    {
        QPainter p(&image);
        m_backdrop.drawPicture(p);
    }
    QList<QRect> runs; // banded, left to right: what QRegion::setRects expects
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < w) {
            while (x < w && isKeyColor(line[x]))
                ++x;
            const int start = x;
            while (x < w && !isKeyColor(line[x]))
                ++x;
            if (x > start)
                runs.append(QRect(start, y, x - start, 1));
        }
    }
    QRegion visible;
    visible.setRects(runs.constData(), static_cast<int>(runs.size()));
    for (const QPointer<QWidget>& control : std::as_const(m_solid))
        if (control && !control->isHidden())
            visible += QRect(control->mapTo(this, QPoint(0, 0)), control->size());
    // An empty mask would mean "no mask": keep one pixel instead.
    setMask(visible.isEmpty() ? QRegion(0, 0, 1, 1) : visible);
    m_seeThrough = QRegion(rect()) - mask();
    if (testAttribute(Qt::WA_TranslucentBackground))
        update();
}

void KitWindow::keepSolid(QWidget* control)
{
    if (m_solid.contains(control))
        return;
    m_solid.append(control);
    control->installEventFilter(this);
    if (m_colorKeyed && isVisible() && !control->isHidden())
        updateColorKeyMask();
}

bool KitWindow::eventFilter(QObject* watched, QEvent* e)
{
    // The mask follows a solid control that shows, hides, or moves or resizes while shown.
    const QEvent::Type type = e->type();
    const bool changes = type == QEvent::Show || type == QEvent::Hide ||
                         ((type == QEvent::Move || type == QEvent::Resize) && watched->isWidgetType() &&
                          !static_cast<QWidget*>(watched)->isHidden());
    if (changes && m_colorKeyed && isVisible() && m_solid.contains(qobject_cast<QWidget*>(watched)))
        updateColorKeyMask();
    return QWidget::eventFilter(watched, e);
}

void KitWindow::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    m_backdrop.paint(p, e->rect());
    if (testAttribute(Qt::WA_TranslucentBackground) && !m_seeThrough.isEmpty()) {
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        for (const QRect& r : m_seeThrough)
            p.fillRect(r, Qt::transparent);
    }
}

void KitWindow::closeEvent(QCloseEvent* e)
{
    // The window decides what closing means; Qt must not just hide it.
    e->ignore();
    closeRequested();
}

bool KitWindow::focusNextPrevChild(bool next)
{
    // Every Tab and Shift+Tab in the window comes here; the new focus gets the mark.
    const bool moved = QWidget::focusNextPrevChild(next);
    markKeyboardFocus();
    return moved;
}

void KitWindow::markKeyboardFocus()
{
    QWidget* control = focusWidget();
    if (control && control != this && isAncestorOf(control)) {
        if (!m_focusMark)
            m_focusMark = new FocusMark(this);
        keyboardFocused(control);
        m_focusMark->mark(control);
    }
}

void KitWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        escapePressed();
        return;
    }
    QWidget::keyPressEvent(e);
}

void KitWindow::mousePressEvent(QMouseEvent* e)
{
    // The mouse is in use: no keyboard mark.
    if (m_focusMark)
        m_focusMark->clear();
    // A press on the background moves the window until the button is let go.
    // On X11 the window follows the mouse itself: a window manager asked to
    // move it may start only after a quick click's release and then keep
    // the window on the pointer until the next click. A Wayland compositor
    // alone can move a window, and knows the press it starts from.
    if (compositorMovesWindows() && windowHandle() && windowHandle()->startSystemMove())
        return;
    endDrag();
    m_dragButton = e->button();
    m_dragOffset = e->globalPosition().toPoint() - pos();
    // Every move comes here until the release, wherever the mouse goes and
    // whatever control it passes over.
    grabMouse();
}

void KitWindow::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click is no new press: no second drag.
    e->accept();
}

void KitWindow::mouseMoveEvent(QMouseEvent* e)
{
    if (m_dragButton != Qt::NoButton) {
        // A drag lasts while its button is held: a release that never came
        // (taken by another program) ends it at the next move.
        if (e->buttons() & m_dragButton) {
            move(e->globalPosition().toPoint() - m_dragOffset);
            return;
        }
        endDrag();
    }
    clearHoverMarks();
}

void KitWindow::mouseReleaseEvent(QMouseEvent* e)
{
    // Wherever the release lands, it ends the drag.
    if (e->button() == m_dragButton)
        endDrag();
}

void KitWindow::endDrag()
{
    m_dragButton = Qt::NoButton;
    if (mouseGrabber() == this)
        releaseMouse();
}

void KitWindow::hideEvent(QHideEvent* e)
{
    // A window that goes away mid-drag keeps no hold on the mouse.
    endDrag();
    QWidget::hideEvent(e);
}

void KitWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Before the window maps: every window is meant to stay out of the task bar.
    keepOffTaskBar(this);
    // A light left on when the window was last hidden (its button pressed
    // the moment it went away) must not greet the user, nor a focus mark.
    clearHoverMarks();
    if (m_focusMark)
        m_focusMark->clear();
    if (m_colorKeyed)
        updateColorKeyMask();
}

void KitWindow::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // A window enabled again (the main window after an editor) starts unlit:
    // the command that disabled it was lit when it was pressed.
    if (e->type() == QEvent::EnabledChange && isEnabled())
        clearHoverMarks();
}

void KitWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // A hidden window gets its mask when it shows.
    if (m_colorKeyed && isVisible())
        updateColorKeyMask();
}
