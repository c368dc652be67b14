/*
 * Reports whether a key is held now without relying on key events: an installed test hook answers
 * first, else the platform is queried. Windows asks the asynchronous key state, X11 reads the
 * whole keymap from the server, and other builds answer false. SetKeyStateHook swaps the hook and
 * returns the old one so a test can put it back.
 */
#include "platform/keystate.h"

#include <QGuiApplication>
#include <QString>

#include <utility>

#if defined(_WIN32)
#include <windows.h>
#elif defined(KELVARONDE_HAVE_X11)
#include <QtGui/qguiapplication_platform.h>
// Xlib last: its macros (None, Bool, Status, ...) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#endif

namespace kelvaronde::platform {
namespace {

// A function-local static, so the hook exists on first use whatever the start-up order.
KeyStateHook& Hook() {
    static KeyStateHook hook;
    return hook;
}

#if defined(_WIN32)

bool PlatformKeyDown(Key key) {
    int vk = 0;
    switch (key) {
        case Key::R: vk = 'R'; break;
    }
    // The high bit of the result is set while the key is down.
    return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

#elif defined(KELVARONDE_HAVE_X11)

// Asks the X server for the whole keyboard map and tests the key's bit.
bool PlatformKeyDown(Key key) {
    // Under any other platform plug-in, such as offscreen, there is no X keyboard to ask.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    KeySym sym = 0;
    switch (key) {
        case Key::R: sym = XK_r; break;
    }

    ::Display* display = nullptr;
    bool ownDisplay = false;
#if QT_CONFIG(xcb)
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        display = x11->display();
#endif
    if (display == nullptr) {
        // Without Qt's connection, a display of this function's own is opened, and it is closed
        // again below.
        display = XOpenDisplay(nullptr);
        ownDisplay = display != nullptr;
    }
    if (display == nullptr) return false;

    bool down = false;
    const KeyCode code = XKeysymToKeycode(display, sym);
    if (code != 0) {
        char keys[32] = {};
        XQueryKeymap(display, keys);
        // The keymap has one bit per keycode, eight to a byte: keycode 27 is bit 3 of byte 3.
        down = (static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1U;
    }
    if (ownDisplay) XCloseDisplay(display);
    return down;
}

#else

bool PlatformKeyDown(Key) { return false; }

#endif

}  // namespace

bool IsKeyDown(Key key) {
    // An empty std::function converts to false, so the platform answers in that case.
    if (const KeyStateHook& hook = Hook()) return hook(key);
    return PlatformKeyDown(key);
}

KeyStateHook SetKeyStateHook(KeyStateHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace kelvaronde::platform
