// The X connection's failures: a lost server ends the program at once, and so does the loss
// of the daemon's window, which leaves the saver nothing to draw into.
#include "platform/backend/sdl/sdl_state.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace plat::sdl {
namespace {

State* g_state = nullptr;
XErrorHandler g_previousHandler = nullptr;

// Xlib's own handler calls exit(): the static destructors would then ask the dead connection
// to close SDL's windows, and SDL waits for its answer for ever. Nothing touches the display
// from here on; only what lives outside it is let go.
int ConnectionLost(Display*) {
    std::fprintf(stderr, "%s: the connection to the display is lost\n",
                 program_invocation_short_name);
    if (g_state)
        g_state->windows.Server().Close();
    _exit(1);
}

// A request about the daemon's window may fail before its destruction is heard of; what else
// the daemon's window refuses (it is the daemon's) is no error of this program's.
int RequestFailed(Display* display, XErrorEvent* error) {
    if (g_state && g_state->daemonWindow != 0 && error->resourceid == g_state->daemonWindow) {
        if (error->error_code == BadWindow || error->error_code == BadDrawable)
            DaemonWindowGone();
        return 0;
    }
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

} // namespace

// The daemon destroys its window when it goes (the settings' preview with the settings): a
// saver that went on would run unseen for good. As after a lost server, nothing touches the
// display from here on.
void DaemonWindowGone() {
    std::fprintf(stderr, "%s: the window of the screen-saver daemon is gone\n",
                 program_invocation_short_name);
    _exit(1);
}

void WatchXConnection(State& s) {
    g_state = &s;
    XSetIOErrorHandler(ConnectionLost);
    g_previousHandler = XSetErrorHandler(RequestFailed);
}

} // namespace plat::sdl
