// SDL keys as the virtual-key codes of the real platform, and which of them arrive as system
// keys (WM_SYSKEYDOWN / WM_SYSKEYUP).
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

namespace plat::sdl {

// The code for a key given by its keycode (the layout's meaning) and its scancode (its place):
// as on the real platform, letters, digits and the comma, period, minus and plus keys by
// meaning; the same keys of layouts with other characters, and every other key, by place.
// kUnknownKey for keys without a code, so that they still make key messages.
uint32_t VirtualKey(SDL_Keycode key, SDL_Scancode place);
constexpr uint32_t kUnknownKey = 0xFF;

// F10, the Alt key itself and anything pressed or released with Alt held, unless Ctrl is held
// too (Ctrl+Alt types characters on many layouts).
bool IsSystemKey(uint32_t virtualKey, bool altHeld, bool ctrlHeld);

} // namespace plat::sdl
