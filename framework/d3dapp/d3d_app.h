// qelD3DApp: one object that is both the Direct3D display and the application window with its
// message loop; it handles the shell's keys and runs the fixed-step frame loop.
#pragma once

#include <windows.h>

#include "display/d3d_device.h"
#include "framework/window/loop_window.h"

class qelD3DApp : public qelD3DDevice, public qelLoopWindow {
public:
    qelD3DApp();
    ~qelD3DApp() override; // the window side first, then the display side

    // Opens the window for a width x height client area and brings up display and device.
    int Create(HINSTANCE instance, int resourceId, int showCommand, int modeWidth, int modeHeight,
               int width, int height, int bitsPerPixel, int fullScreen);

    // Display-chain hooks of the application.
    virtual int Render();          // slot 4: one frame; 0 ends the program
    virtual void FrameMove();      // slot 5: one simulation step
    virtual void RestoreObjects(); // slot 6: after a display-mode switch

    // Window-chain overrides.
    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    int GetCreateParams(WNDCLASSA* windowClass, CREATESTRUCTA* createParams) override;
    int OnIdle() override;

    double m_stepClock; // clock time in ms up to which steps have run
    int m_minimized;    // 1 while minimized: steps go on, nothing is drawn
};

// The simulation step in milliseconds of the multimedia clock: about 59.88 steps a second.
const double kStepMilliseconds = 16.7;
