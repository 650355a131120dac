// qelLoopWindow: a qelWindow with the message loop, which calls the idle handler whenever the
// message queue is empty.
#pragma once

#include "framework/window/window.h"

class qelLoopWindow : public qelWindow {
public:
    qelLoopWindow();

    virtual int Run();    // returns the wParam of the last message retrieved: WM_QUIT's code
    virtual int OnIdle(); // 0 ends Run; this one returns 1, so only WM_QUIT ends it
};
