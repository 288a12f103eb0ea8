#pragma once

// Mouse events delivered to a window's client area, so that they reach the
// window's FormMouseDown, FormMouseMove and FormMouseUp as a user's would.

#include "platform/window.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPoint>

namespace support {

inline void send_mouse(platform::Window& window, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                       QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* client = window.client();
    QMouseEvent event(type, QPointF(at), QPointF(client->mapToGlobal(at)), button, held, modifiers);
    QCoreApplication::sendEvent(client, &event);
}

inline void mouse_press(platform::Window& window, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    send_mouse(window, QEvent::MouseButtonPress, button, button, at);
}

inline void mouse_move(platform::Window& window, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    send_mouse(window, QEvent::MouseMove, Qt::NoButton, held, at);
}

inline void mouse_release(platform::Window& window, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    send_mouse(window, QEvent::MouseButtonRelease, button, Qt::NoButton, at);
}

// Press at from, moves in steps straight to to, release there.
inline void mouse_drag(platform::Window& window, QPoint from, QPoint to, int steps = 4,
                       Qt::MouseButton button = Qt::LeftButton)
{
    mouse_press(window, from, button);
    for (int i = 1; i <= steps; ++i)
        mouse_move(window, from + (to - from) * i / steps, button);
    mouse_release(window, to, button);
}

inline void mouse_click(platform::Window& window, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    mouse_press(window, at, button);
    mouse_release(window, at, button);
}

} // namespace support
