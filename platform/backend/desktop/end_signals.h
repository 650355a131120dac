// The requests to end a program on a desktop: SIGTERM or SIGINT becomes one close, a second
// request or a close not reached in time ends it at once; either way the program then dies by
// the signal that asked.
#pragma once

#include "platform/backend/window_channel/window_channel.h"

#include <signal.h>

namespace plat::desktop {

// While one lives, the requests to end wait: from before the program makes its files until
// the handlers know them.
class EndSignalsHeld {
public:
    EndSignalsHeld();
    ~EndSignalsHeld();
    EndSignalsHeld(const EndSignalsHeld&) = delete;
    EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

private:
    sigset_t m_previous;
};

// Installs the handlers; the window channel server's files (null for none) are removed when
// the program ends at once.
void CatchEndSignals(const channel::Server* server);
// True once after a request came: the program is to close as from the close box.
bool TakeEndRequest();
// At the program's end: dies by the signal that asked for it, if one did.
void EndAsAsked();

} // namespace plat::desktop
