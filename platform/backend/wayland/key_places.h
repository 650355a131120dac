// Keys by their place: Linux input key codes (what a Wayland keyboard sends) as virtual-key codes.
#pragma once

#include <cstdint>

namespace plat::wayland {

// The code of the key at this place as the real platform gives it whatever the layout: letters
// and digits of a US keyboard, the punctuation keys by their US place, every other key by its
// function (both Shift, Ctrl and Alt keys the generic code, the keypad's Enter VK_RETURN);
// 0 for a place without one.
uint32_t VirtualKeyByPlace(uint32_t inputKey);

} // namespace plat::wayland
