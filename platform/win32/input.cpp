// User input from the backends becomes the real platform's messages, posted to the active
// window; without an active window it is dropped.
#include "platform/win32/wm_state.h"

#include "platform/backend/backend.h"

#include <algorithm>

namespace plat {
namespace {

using namespace win32;

// Key message data: repeat count 1; bit 29 with Alt held (system keys); bits 30 and 31 (key
// was down, being released) for a release.
LPARAM KeyData(bool down, bool system) {
    DWORD data = 1;
    if (system)
        data |= 1u << 29;
    if (!down)
        data |= 3u << 30;
    return static_cast<LPARAM>(data);
}

WPARAM ButtonFlag(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return MK_LBUTTON;
    case MouseButton::Right:
        return MK_RBUTTON;
    default:
        return MK_MBUTTON;
    }
}

UINT ButtonMessage(MouseButton button, bool down) {
    switch (button) {
    case MouseButton::Left:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case MouseButton::Right:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
}

} // namespace

bool IsSystemKey(uint32_t virtualKey, bool altHeld, bool ctrlHeld) {
    return !ctrlHeld && (altHeld || virtualKey == VK_F10 || virtualKey == VK_MENU);
}

void DeliverInput(const InputEvent& event) {
    State& s = S();
    HWND target = s.active;
    const Window* w = Find(target);
    if (!w)
        return;
    POINT origin = ClientOriginOnScreen(*w);
    LPARAM at = MAKELPARAM(event.x, event.y);
    auto pointerAt = [&] {
        s.cursor = {Clamp(int64_t{origin.x} + event.x), Clamp(int64_t{origin.y} + event.y)};
    };
    switch (event.kind) {
    case InputKind::Key:
        Post(target, event.down ? WM_KEYDOWN : WM_KEYUP, event.virtualKey,
             KeyData(event.down, false));
        break;
    case InputKind::SysKey:
        Post(target, event.down ? WM_SYSKEYDOWN : WM_SYSKEYUP, event.virtualKey,
             KeyData(event.down, true));
        break;
    case InputKind::Button:
        pointerAt();
        s.buttons = event.down ? (s.buttons | ButtonFlag(event.button))
                               : (s.buttons & ~ButtonFlag(event.button));
        Post(target, ButtonMessage(event.button, event.down), s.buttons, at);
        break;
    case InputKind::Wheel: { // the delta in the high word; the pointer in screen coordinates
        pointerAt();
        int delta = std::clamp(event.wheelDelta, -32768, 32767);
        WPARAM data = static_cast<WPARAM>(static_cast<WORD>(delta)) << 16 | s.buttons;
        Post(target, WM_MOUSEWHEEL, data, MAKELPARAM(s.cursor.x, s.cursor.y));
        break;
    }
    case InputKind::Move:
        pointerAt();
        Post(target, WM_MOUSEMOVE, s.buttons, at);
        break;
    case InputKind::Close:
        Post(target, WM_CLOSE, 0, 0);
        break;
    }
}

} // namespace plat
