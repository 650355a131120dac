// The cursor's display counter: visible while it is 0 or more.
#include "platform/win32/wm_state.h"

#include "platform/backend/backend.h"
#include "platform/core/calls.h"

using namespace plat::win32;

// The counter cannot fail on the real platform; a failed call leaves it as it is.
int WINAPI ShowCursor(BOOL show) {
    State& s = S();
    if (plat::Enter("ShowCursor", "%d", show))
        return s.cursorCount;
    bool wasVisible = s.cursorCount >= 0;
    s.cursorCount += show ? 1 : -1;
    bool visible = s.cursorCount >= 0;
    const plat::Backend& backend = plat::CurrentBackend();
    if (visible != wasVisible && backend.showCursor)
        backend.showCursor(backend.state, visible);
    return s.cursorCount;
}
