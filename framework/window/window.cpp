// qelWindow: class registration, window creation and message routing to the object.
#include "framework/window/window.h"

#include <string.h>

qelWindow::qelWindow() : m_instance(0), m_window(0), m_parent(0), m_resourceId(0) {
    // During construction this virtual call runs qelWindow's own SetNames, even for a derived
    // class; other names have to be set before Create, which reads them.
    SetNames("qelWindow", "qelWindow class");
}

qelWindow::~qelWindow() {
    // Messages sent while the window is destroyed reach qelWindow::WndProc, not an override,
    // because the derived part of the object is already gone.
    DestroyWindow(m_window);
}

void qelWindow::SetNames(const char* title, const char* className) {
    m_title = title;
    m_className = className;
}

// Stores its arguments first because GetCreateParams and FillWindowClass read them from the
// members. It returns 0 at the first step that fails, including when the class name is already
// registered for this module.
int qelWindow::Create(HINSTANCE instance, int resourceId, int showCommand, DWORD parent) {
    m_resourceId = resourceId;
    m_parent = parent;
    m_instance = instance;
    WNDCLASSA windowClass;
    CREATESTRUCTA createParams;
    memset(&windowClass, 0, sizeof windowClass);
    memset(&createParams, 0, sizeof createParams);
    if (!GetCreateParams(&windowClass, &createParams))
        return 0;
    if (!RegisterClassA(&windowClass))
        return 0;
    return CreateFromParams(&createParams, showCommand);
}

int qelWindow::CreateFromParams(CREATESTRUCTA* createParams, int showCommand) {
    // The last argument hands the object to StaticWndProc through WM_CREATE. That message arrives
    // before this call returns, so m_window is not yet set then and handlers must use their hwnd
    // parameter.
    m_window = CreateWindowExA(0, createParams->lpszClass, createParams->lpszName,
                               (DWORD)createParams->style, createParams->x, createParams->y,
                               createParams->cx, createParams->cy, createParams->hwndParent,
                               createParams->hMenu, createParams->hInstance, this);
    if (!m_window)
        return 0;
    // The result tells whether the window was visible before, not whether the call succeeded, so
    // it is ignored.
    ShowWindow(m_window, showCommand);
    return 1;
}

void qelWindow::FillWindowClass(WNDCLASSA* windowClass, HBRUSH background) {
    memset(windowClass, 0, sizeof *windowClass);
    windowClass->style = CS_HREDRAW | CS_VREDRAW;
    windowClass->lpfnWndProc = StaticWndProc;
    windowClass->hInstance = m_instance;
    windowClass->hIcon = LoadIconA(m_instance, MAKEINTRESOURCE(m_resourceId));
    windowClass->hCursor = LoadCursorA(m_instance, MAKEINTRESOURCE(m_resourceId));
    if (!windowClass->hCursor)
        windowClass->hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass->hbrBackground = background;
    windowClass->lpszMenuName = MAKEINTRESOURCE(m_resourceId);
    windowClass->lpszClassName = m_className;
}

int qelWindow::GetCreateParams(WNDCLASSA* windowClass, CREATESTRUCTA* createParams) {
    // The system colour constant itself, not COLOR_WINDOW + 1 as brushes usually take it.
    FillWindowClass(windowClass, (HBRUSH)(INT_PTR)COLOR_WINDOW);

    // Zeroing leaves hMenu null, so an overlapped window gets the menu named by its class.
    memset(createParams, 0, sizeof *createParams);
    createParams->hInstance = m_instance;
    createParams->x = CW_USEDEFAULT;
    createParams->y = CW_USEDEFAULT;
    createParams->cx = CW_USEDEFAULT;
    createParams->cy = CW_USEDEFAULT;
    createParams->style = (LONG)(m_parent ? WS_CHILD | WS_OVERLAPPEDWINDOW : WS_OVERLAPPEDWINDOW);
    createParams->lpszName = m_title;
    createParams->lpszClass = m_className;
    return 1;
}

LRESULT qelWindow::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return 0;
    // BeginPaint validates the update region. Without it WM_PAINT would keep coming back, and
    // qelLoopWindow::Run would not find the queue empty to call OnIdle.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// The object rides in the window's user-data slot, stored whole: the pointer-sized form keeps
// all of it on a 64-bit machine. Messages before WM_CREATE find no object and get default
// processing.
LRESULT CALLBACK qelWindow::StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    qelWindow* window;
    if (message == WM_CREATE) {
        window = (qelWindow*)((CREATESTRUCTA*)lParam)->lpCreateParams;
        // Stored before the dispatch below, so messages sent while WM_CREATE is being handled
        // already find the object.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, (LONG_PTR)window);
    } else {
        window = (qelWindow*)GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    }
    if (window)
        return window->WndProc(hwnd, message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
