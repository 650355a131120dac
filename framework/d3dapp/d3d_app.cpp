// qelD3DApp: creation of window, display and device; the shell's window procedure; the
// default frame.
#include "framework/d3dapp/d3d_app.h"

#include "sprites/sprite.h"

#include <mmsystem.h>

#include <cstring>

// Opens the window, brings the Direct3D device up on it and then answers messages, while OnIdle
// calls FrameMove and Render. Create has a fixed order of window, device, clear colour and step
// clock, and a failed window or device step returns 0. The object is window and display at once,
// so WndProc reaches UpdateWindowRect and ToggleFullscreen directly. An application overrides
// Render, FrameMove and RestoreObjects; the default Render clears and presents, the other two do
// nothing.
qelD3DApp::qelD3DApp() : m_stepClock(0.0), m_minimized(0) {
    SetNames("qelD3DApp", "qelD3DApp class");
}

qelD3DApp::~qelD3DApp() = default;

int qelD3DApp::Create(HINSTANCE instance, int resourceId, int showCommand, int modeWidth,
                      int modeHeight, int width, int height, int bitsPerPixel, int fullScreen) {
    m_instance = instance;
    m_resourceId = resourceId;
    // GetCreateParams sizes the window from these before the display exists.
    m_width = width;
    m_height = height;

    WNDCLASSA windowClass;
    CREATESTRUCTA createParams;
    if (!GetCreateParams(&windowClass, &createParams))
        return 0;
    if (!RegisterClassA(&windowClass))
        return 0;
    if (!CreateFromParams(&createParams, showCommand))
        return 0;
    if (!qelD3DDevice::Create(m_window, modeWidth, modeHeight, width, height, bitsPerPixel,
                              fullScreen, 0))
        return 0;
    SetClearColor(0);
    // Starts the clock only now, so set-up time is not simulated. Left at 0, OnIdle would catch up
    // on the whole clock reading: 1,000,000 ms is 59,880 steps.
    m_stepClock = static_cast<double>(timeGetTime());
    return 1;
}

int qelD3DApp::GetCreateParams(WNDCLASSA* windowClass, CREATESTRUCTA* createParams) {
    FillWindowClass(windowClass, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    // The window is sized so that its client area is m_width x m_height.
    std::memset(createParams, 0, sizeof *createParams);
    createParams->hInstance = m_instance;
    createParams->cx = m_width + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    createParams->cy =
        m_height + 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
    createParams->x = CW_USEDEFAULT;
    createParams->y = CW_USEDEFAULT;
    createParams->style = WS_OVERLAPPEDWINDOW;
    createParams->lpszName = m_title;
    createParams->lpszClass = m_className;
    return 1;
}

LRESULT qelD3DApp::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_MOVE:
        // Present blits to a rectangle in screen coordinates, so it must follow the window when
        // that moves.
        UpdateWindowRect();
        return 0;
    case WM_SIZE:
        m_minimized = wParam == SIZE_MINIMIZED ? 1 : 0;
        return 0;
    case WM_ACTIVATE:
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint validates the window; without it Windows would keep sending WM_PAINT. The
        // picture itself comes from the frame loop.
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE || wParam == VK_F12)
            DestroyWindow(hwnd);
        return 0;
    // Alt+Enter arrives here when Enter is released with Alt held.
    case WM_SYSKEYUP:
        if (wParam == VK_RETURN) {
            // The new device has its initial state only; the application restores the rest.
            ToggleFullscreen();
            RestoreObjects();
        }
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// Ignores Present's result, because returning 0 would end the program over one skipped frame.
int qelD3DApp::Render() {
    m_backBuffer->Fill(nullptr, 0);
    Present(0, 0);
    return 1;
}

void qelD3DApp::FrameMove() {}

void qelD3DApp::RestoreObjects() {}
