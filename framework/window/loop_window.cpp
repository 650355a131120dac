// qelLoopWindow: the busy-polling message loop.
#include "framework/window/loop_window.h"

#include <string.h>

qelLoopWindow::qelLoopWindow() {}

// Never waits: while the queue is empty OnIdle runs again and again, which drives the frame
// loop as fast as the machine allows.
int qelLoopWindow::Run() {
    MSG message;
    memset(&message, 0, sizeof message);
    for (;;) {
        if (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                break;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else if (!OnIdle()) {
            break;
        }
    }
    return (int)message.wParam;
}

int qelLoopWindow::OnIdle() {
    return 1;
}
