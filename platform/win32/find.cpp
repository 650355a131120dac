// FindWindowA: the first top-level window in z-order with the class and title asked for.
#include "platform/win32/wm_state.h"

#include "platform/core/calls.h"

using namespace plat::win32;

// The class compares without regard to case (or by atom), the title byte for byte; a null
// argument matches any window.
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
    if (plat::Enter("FindWindowA", "%s, %s", plat::Str(className).c_str(),
                    plat::Str(windowName).c_str()))
        return nullptr;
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
