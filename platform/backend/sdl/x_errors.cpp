// The X connection's failures: a lost server ends the program at once, and requests about the
// daemon's window after the daemon took it away are no error of this program's.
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

int RequestFailed(Display* display, XErrorEvent* error) {
    if (g_state && g_state->daemonWindow != 0 && error->resourceid == g_state->daemonWindow)
        return 0;
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

} // namespace

void WatchXConnection(State& s) {
    g_state = &s;
    XSetIOErrorHandler(ConnectionLost);
    g_previousHandler = XSetErrorHandler(RequestFailed);
}

} // namespace plat::sdl
