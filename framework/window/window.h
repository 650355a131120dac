// qelWindow: one Win32 window bound to an object that receives the window's messages through
// a virtual window procedure, from WM_CREATE on, and destroys the window with itself.
#pragma once

#include <windows.h>

class qelWindow {
public:
    qelWindow();
    virtual ~qelWindow(); // destroys the window, whether or not it still exists

    virtual void SetNames(const char* title, const char* className);
    virtual int Create(HINSTANCE instance, int resourceId, int showCommand, DWORD parent);
    virtual LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual int GetCreateParams(WNDCLASSA* windowClass, CREATESTRUCTA* createParams);

    int CreateFromParams(CREATESTRUCTA* createParams, int showCommand);
    // The window class every framework window registers: zero-filled, then the class window
    // procedure, the program's icon, cursor (the arrow when it has none) and menu name.
    void FillWindowClass(WNDCLASSA* windowClass, HBRUSH background);

    // The class window procedure of every framework window.
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HINSTANCE m_instance;    // module of the window; set by Create
    HWND m_window;           // the window; set by CreateFromParams, never cleared
    DWORD m_parent;          // non-zero asks for a child window (WS_CHILD)
    int m_resourceId;        // icon, cursor and menu name, through MAKEINTRESOURCE
    const char* m_title;     // window title: the caller's string, not a copy
    const char* m_className; // window class name: the caller's string, not a copy
};
