#include "desktop/X11WindowClass.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>

namespace vantelm {

void SetX11WindowClass(QWidget& window, const QByteArray& instance, const QByteArray& windowClass) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers with an X11 interface that has no
    // connection when no display is set.
    xcb_connection_t* connection = x11 == nullptr ? nullptr : x11->connection();
    if (connection == nullptr) return;
    // Two zero-terminated strings, instance first.
    QByteArray value = instance;
    value.append('\0').append(windowClass).append('\0');
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(value.size()), value.constData());
    xcb_flush(connection);
}

}  // namespace vantelm
