// The requests to end a program on a desktop: SIGTERM or SIGINT becomes one close, a second
// request or a close not reached in time ends it at once.
#pragma once

#include <string>

namespace plat::desktop {

// Installs the handlers; the window channel's socket (empty for none) is removed when the
// program ends at once.
void CatchEndSignals(const std::string& socketPath);
// True once after a request came: the program is to close as from the close box.
bool TakeEndRequest();

} // namespace plat::desktop
