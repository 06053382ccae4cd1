#include "core/ui/WindowOps.h"

#include "core/ui/Desktop.h"

#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

} // namespace

void keepOnTop(QWidget* window)
{
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing flags hides a shown window; put it back where it was.
    if (visible)
        window->show();
}

void keepOffTaskBar(QWidget* window)
{
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t wanted[] = {atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                 atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE)
        return;
    // Added to what the window's state already holds: Qt merges its own
    // (above others) into it when it maps the window.
    std::vector<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* held = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            states.assign(held, held + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    for (const xcb_atom_t a : wanted)
        if (a != XCB_ATOM_NONE && std::find(states.begin(), states.end(), a) == states.end())
            states.push_back(a);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
#else
    (void)window;
#endif
}

bool seeThroughIsDrawn()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool compositorMovesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void openInBrowser(const QString& address, const std::function<void(const QString& message)>& tell)
{
    Desktop::current().openUrl(address, [address, tell](const QString& reason) {
        if (tell)
            tell(QStringLiteral("无法打开 %1：%2").arg(address, reason));
    });
}

void centerWindow(QWidget* window, int width, int height)
{
    const QSize screen = Desktop::current().screenSize();
    const double left = screen.width() / 2.0 - width / 2.0;
    const double top = screen.height() / 2.0 - height / 2.0;
    placeWindow(window, static_cast<int>(left), static_cast<int>(top), width, height);
}

void placeWindow(QWidget* window, int left, int top, int width, int height)
{
    // The top-left corner stays inside the available area, and the rest too
    // as far as the window fits; a window larger than the area keeps its
    // top-left corner (and with it its title and buttons) on the screen.
    const QRect area = Desktop::current().availableArea();
    left = std::max(area.left(), std::min(left, area.left() + area.width() - width));
    top = std::max(area.top(), std::min(top, area.top() + area.height() - height));
    window->setGeometry(left, top, width, height);
}
