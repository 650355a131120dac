// The keys whose virtual-key code follows the layout's meaning rather than the key's place.
#pragma once

#include <cstdint>

namespace plat::desktop {

// The code of the key that types this character on its own (lower-case letters, digits, and
// the comma, period, minus, equals and plus that mean the same on every layout); 0 for any
// other character, whose key is then known by its place.
uint32_t VirtualKeyByMeaning(uint32_t character);

} // namespace plat::desktop
