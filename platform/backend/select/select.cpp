// The backend of a program run: the headless one with the real clock.
// FIXME: prefer the SDL window when a display can be opened.
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless.h"
#include "platform/runtime/command_line.h"

namespace plat {

void StartBackend() {
    headless::UseRealClock();
    SelectBackend(HeadlessBackend());
}

} // namespace plat
