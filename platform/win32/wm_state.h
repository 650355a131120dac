// The window manager's state and the internal operations its files share. Internal calls
// neither trace nor fail: only the public entry points pass through plat::Enter.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace plat::win32 {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

struct Window {
    uint64_t serial = 0;     // 0: the slot is free; part of the handle
    bool destroying = false; // WM_DESTROY has been sent
    ATOM classAtom = 0;
    WNDPROC proc = nullptr;
    std::string title;
    DWORD style = 0;       // WS_VISIBLE and WS_MINIMIZE are the visible and iconic state
    DWORD exStyle = 0;     // WS_EX_TOPMOST is the z-order band
    HWND parent = nullptr; // children only
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    RECT rect{};            // screen coordinates; a child's are its parent's client ones
    bool invalid = false;   // needs WM_PAINT
    bool erase = false;     // the next BeginPaint sends WM_ERASEBKGND
    POINT reportedOrigin{}; // client origin that WM_MOVE last reported
    SIZE reportedSize{};    // client size that WM_SIZE last reported
};

struct State {
    std::vector<WindowClass> classes;
    ATOM nextAtom = 0xC000;      // class atoms, as the real platform numbers string atoms
    std::vector<Window> windows; // slots; a handle names a slot and its serial
    std::vector<HWND> zOrder;    // top-level windows, top first, topmost band first
    std::deque<MSG> posted;
    bool quit = false;
    int quitCode = 0;
    HWND active = nullptr;
    int cursorCount = 0;
    int screenWidth = 0; // 0: the desktop mode
    int screenHeight = 0;
    WPARAM buttons = 0; // MK_ flags of the mouse buttons held
    POINT cursor{};     // last pointer position, screen coordinates
};

State& S();

// Handles.
Window* Find(HWND hwnd); // null for a null, stale or garbage handle
HWND HandleOf(size_t slot);
size_t NewSlot(); // a free slot with a fresh serial; SIZE_MAX when none is left
// Handles of other programs' windows, which the backend names by a token: no slot of their own.
HWND RemoteHandle(uint32_t token);
uint32_t RemoteToken(HWND hwnd); // 0 for any other handle

// Classes (classes.cpp).
const WindowClass* FindClass(LPCSTR nameOrAtom);
bool ClassMatches(const WindowClass& c, LPCSTR nameOrAtom);

// Geometry (geometry.cpp).
struct Insets {
    LONG left, top, right, bottom;
};
Insets NonClient(DWORD style, bool menu);
LONG Clamp(int64_t value);
SIZE ClientSize(const Window& w);
POINT ClientOriginLocal(const Window& w); // in the coordinates of w.rect
POINT ClientOriginOnScreen(const Window& w);

// Messages (messages.cpp).
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam); // 0 for a stale window
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostFirst(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PurgeMessages(HWND hwnd);

// Windows (windows.cpp, show.cpp, placement.cpp, paint.cpp). Every operation that sends a
// message looks the window up again afterwards: the procedure may destroy it or create others.
bool Destroy(HWND hwnd);
bool Show(HWND hwnd, int showCommand); // the previous visibility
void ReportSize(HWND hwnd);            // WM_SIZE with the window's state and client size
void ReportMove(HWND hwnd);            // WM_MOVE with the client origin
void ReportPlacement(HWND hwnd);       // WM_MOVE, WM_SIZE for what changed since reported
void Invalidate(Window& w, bool erase);
void Validate(HWND hwnd);

// Activation and z-order (activation.cpp).
void Activate(HWND hwnd); // null: no window of the program is active
void ActivateOtherThan(HWND hwnd);
void PlaceInZOrder(HWND hwnd, HWND insertAfter);
void RemoveFromZOrder(HWND hwnd);
void TellBackendOfActiveWindow(); // the windowChanged entry, after activation or a resize

// Trace formatting of handles and pointers.
inline unsigned long long Bits(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

} // namespace plat::win32
