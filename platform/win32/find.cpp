// FindWindowA: the first top-level window in z-order with the class and title asked for; when
// this program has none, the backend may know one of another program on the same display.
#include "platform/win32/wm_state.h"
#include "platform/win32/window_access.h"

#include "platform/backend/backend.h"
#include "platform/core/calls.h"

namespace plat::win32 {

// The class compares without regard to case (or by atom), the title byte for byte; a null
// argument matches any window.
HWND FindLocalWindow(LPCSTR className, LPCSTR windowName) {
    const WindowClass* windowClass = className ? FindClass(className) : nullptr;
    if ((className && !windowClass) || (windowName && IS_INTRESOURCE(windowName)))
        return nullptr;
    for (HWND hwnd : S().zOrder) {
        const Window* w = Find(hwnd);
        if (w && (!windowClass || w->classAtom == windowClass->atom) &&
            (!windowName || w->title == windowName))
            return hwnd;
    }
    return nullptr;
}

} // namespace plat::win32

using namespace plat::win32;

// Other programs know this program's class atoms no more than it knows theirs: they are asked
// by name only.
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
    if (plat::Enter("FindWindowA", "%s, %s", plat::Str(className).c_str(),
                    plat::Str(windowName).c_str()))
        return nullptr;
    if (HWND local = FindLocalWindow(className, windowName))
        return local;
    const plat::Backend& backend = plat::CurrentBackend();
    if (!backend.findWindow || (className && IS_INTRESOURCE(className)) ||
        (windowName && IS_INTRESOURCE(windowName)))
        return nullptr;
    uint32_t token = backend.findWindow(backend.state, className, windowName);
    return token ? RemoteHandle(token) : nullptr;
}

// What other programs find and raise of this one's windows, through the backend's channel.
namespace plat {

uint64_t FindOwnWindow(const char* className, const char* windowName) {
    return reinterpret_cast<uintptr_t>(win32::FindLocalWindow(className, windowName));
}

// Another program raising a window of this one does what SetWindowPos from another thread
// does on the real platform: the window hears of it while its thread takes in messages.
bool RaiseOwnWindow(uint64_t window, bool topmost) {
    HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
    return win32::IsTopLevelWindow(hwnd) && SetWindowPos(hwnd, topmost ? HWND_TOPMOST : HWND_TOP, 0,
                                                         0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

} // namespace plat
