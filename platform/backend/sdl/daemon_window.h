// The window a screen-saver daemon hands over in XSCREENSAVER_WINDOW, which the saver draws
// into instead of a window of its own.
#pragma once

#include <cstdint>
#include <optional>

namespace plat::sdl {

// A window id as the daemon writes it: decimal or 0x-hex digits and nothing else, non-zero,
// within the 29 bits of an X resource id.
std::optional<uint32_t> ParseWindowId(const char* text);

} // namespace plat::sdl
