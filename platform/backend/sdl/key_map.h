// SDL keys as the virtual-key codes of the real platform.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

namespace plat::sdl {

// The code for a key given by its keycode (the layout's meaning) and its scancode (its place):
// as on the real platform, letters, digits and the comma, period, minus and plus keys by
// meaning; the same keys of layouts with other characters, and every other key, by place.
// plat::kUnknownKey for keys without a code, so that they still make key messages.
uint32_t VirtualKey(SDL_Keycode key, SDL_Scancode place);

} // namespace plat::sdl
