// What other platform services and the tests may ask of the window manager beyond the public
// API. The system's code never includes this.
#pragma once

#include <windows.h>

namespace plat::win32 {

// The screen that metrics, default placement and SM_CXSCREEN/SM_CYSCREEN report. DirectDraw
// sets the exclusive mode here; a width or height of 0 goes back to the desktop mode.
void SetScreenSize(int width, int height);
int ScreenWidth();
int ScreenHeight();

// A live window (including one whose WM_DESTROY is running); no trace, no failure injection.
bool IsLiveWindow(HWND hwnd);
bool IsTopLevelWindow(HWND hwnd); // a live window without a parent
// The client area in screen coordinates; false for a stale handle or a null rect.
bool ClientRectOnScreen(HWND hwnd, RECT* rect);

// Z-order of the top-level windows.
HWND TopWindow(); // the top of the z-order, visible or not; null without windows
bool IsTopmost(HWND hwnd);

// The window that receives input; null when none is active.
HWND ActiveWindow();

// FindWindowA among this program's own windows only.
HWND FindLocalWindow(LPCSTR className, LPCSTR windowName);

// For the test API.
int LiveWindowCount();    // windows created and not yet destroyed
int CursorDisplayCount(); // ShowCursor's counter

} // namespace plat::win32
