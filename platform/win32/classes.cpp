// Window classes: registered once per name for the life of the process (or until unregistered).
#include "platform/win32/wm_state.h"

#include "platform/core/calls.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace plat::win32 {
namespace {

// The lengths are compared first so that std::equal cannot run past the end of b. The casts matter
// because std::tolower is undefined for a negative char.
bool SameName(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    return a.size() == n && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Gives an iterator rather than a pointer so that UnregisterClassA can erase through it; no match,
// or a null argument, gives end().
std::vector<WindowClass>::iterator Lookup(LPCSTR nameOrAtom) {
    std::vector<WindowClass>& classes = S().classes;
    return std::find_if(classes.begin(), classes.end(),
                        [&](const WindowClass& c) { return ClassMatches(c, nameOrAtom); });
}

} // namespace

// Class names compare without regard to case; an integer resource value names the atom.
bool ClassMatches(const WindowClass& c, LPCSTR nameOrAtom) {
    if (!nameOrAtom)
        return false;
    // An atom travels in the pointer itself, as a value below 0x10000. It must be sorted out here,
    // before SameName would read it as the address of a string.
    if (IS_INTRESOURCE(nameOrAtom))
        return c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(nameOrAtom));
    return SameName(c.name, nameOrAtom);
}

// The pointer leads into the vector of classes, so it holds only until the next registration or
// removal, which may move the elements.
const WindowClass* FindClass(LPCSTR nameOrAtom) {
    auto it = Lookup(nameOrAtom);
    return it == S().classes.end() ? nullptr : &*it;
}

} // namespace plat::win32

using namespace plat::win32;

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
    if (plat::Enter("RegisterClassA",
                    "%s, style 0x%x, proc %#llx, icon %#llx, cursor %#llx, "
                    "brush %#llx, menu %s",
                    windowClass ? plat::Str(windowClass->lpszClassName).c_str() : "(null)",
                    windowClass ? windowClass->style : 0,
                    windowClass ? Bits(reinterpret_cast<const void*>(windowClass->lpfnWndProc)) : 0,
                    windowClass ? Bits(windowClass->hIcon) : 0,
                    windowClass ? Bits(windowClass->hCursor) : 0,
                    windowClass ? Bits(windowClass->hbrBackground) : 0,
                    windowClass ? plat::Str(windowClass->lpszMenuName).c_str() : "(null)"))
        return 0;
    // The order counts: the name is known to be a real string before its first character is read.
    // FindClass then turns down a name already registered, in whatever case: after "Main", "MAIN"
    // fails.
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
        IS_INTRESOURCE(windowClass->lpszClassName) || !*windowClass->lpszClassName ||
        FindClass(windowClass->lpszClassName))
        return 0;
    State& s = S();
    if (s.nextAtom == 0) // every atom has been handed out
        return 0;
    WindowClass c;
    // The name is copied into the class, so the caller's buffer need not outlive this call. The
    // menu name is traced but not kept.
    c.name = windowClass->lpszClassName;
    // UnregisterClassA does not give an atom back, so a name registered again gets a new one and
    // an old atom does not come to mean another class.
    c.atom = s.nextAtom++;
    c.style = windowClass->style;
    c.proc = windowClass->lpfnWndProc;
    c.instance = windowClass->hInstance;
    c.icon = windowClass->hIcon;
    c.cursor = windowClass->hCursor;
    c.background = windowClass->hbrBackground;
    s.classes.push_back(c);
    return c.atom;
}

// The module handle is not compared: the program is the only module.
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    if (plat::Enter("UnregisterClassA", "%s, %#llx", plat::Str(className).c_str(), Bits(instance)))
        return FALSE;
    auto it = Lookup(className);
    if (it == S().classes.end())
        return FALSE;
    // A class stays while a window still uses it, because windows refer to their class by atom.
    // Slots with serial 0 hold no window and are passed over.
    for (const Window& w : S().windows)
        if (w.serial != 0 && w.classAtom == it->atom)
            return FALSE;
    S().classes.erase(it);
    return TRUE;
}
