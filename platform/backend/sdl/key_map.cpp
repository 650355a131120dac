// The key table: SDL scancodes (USB usage positions) to virtual-key codes.
#include "platform/backend/sdl/key_map.h"
#include "platform/backend/backend.h"
#include "platform/backend/desktop/key_meaning.h"

#include <windows.h>

#include <array>

namespace plat::sdl {
namespace {

// One pair of the list below, which PlaceTable turns into an array indexed by scancode.
struct Entry {
    SDL_Scancode place;
    uint32_t virtualKey;
};

// Keys whose code does not depend on the layout. Both Shift, Ctrl and Alt keys give the
// generic code, as WM_KEYDOWN reports them; the keypad's Enter is VK_RETURN.
constexpr Entry kByPlace[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_F1, VK_F1},
    {SDL_SCANCODE_F2, VK_F2},
    {SDL_SCANCODE_F3, VK_F3},
    {SDL_SCANCODE_F4, VK_F4},
    {SDL_SCANCODE_F5, VK_F5},
    {SDL_SCANCODE_F6, VK_F6},
    {SDL_SCANCODE_F7, VK_F7},
    {SDL_SCANCODE_F8, VK_F8},
    {SDL_SCANCODE_F9, VK_F9},
    {SDL_SCANCODE_F10, VK_F10},
    {SDL_SCANCODE_F11, VK_F11},
    {SDL_SCANCODE_F12, VK_F12},
    {SDL_SCANCODE_F13, VK_F13},
    {SDL_SCANCODE_F14, VK_F14},
    {SDL_SCANCODE_F15, VK_F15},
    {SDL_SCANCODE_F16, VK_F16},
    {SDL_SCANCODE_F17, VK_F17},
    {SDL_SCANCODE_F18, VK_F18},
    {SDL_SCANCODE_F19, VK_F19},
    {SDL_SCANCODE_F20, VK_F20},
    {SDL_SCANCODE_F21, VK_F21},
    {SDL_SCANCODE_F22, VK_F22},
    {SDL_SCANCODE_F23, VK_F23},
    {SDL_SCANCODE_F24, VK_F24},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_KP_1, VK_NUMPAD1},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2},
    {SDL_SCANCODE_KP_3, VK_NUMPAD3},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4},
    {SDL_SCANCODE_KP_5, VK_NUMPAD5},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6},
    {SDL_SCANCODE_KP_7, VK_NUMPAD7},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR},
    {SDL_SCANCODE_KP_CLEAR, VK_CLEAR},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_MENU, VK_APPS},
    {SDL_SCANCODE_HELP, VK_HELP},
    {SDL_SCANCODE_SELECT, VK_SELECT},
    {SDL_SCANCODE_EXECUTE, VK_EXECUTE},
    {SDL_SCANCODE_SLEEP, VK_SLEEP},
    {SDL_SCANCODE_MUTE, VK_VOLUME_MUTE},
    {SDL_SCANCODE_VOLUMEUP, VK_VOLUME_UP},
    {SDL_SCANCODE_VOLUMEDOWN, VK_VOLUME_DOWN},
    {SDL_SCANCODE_AUDIONEXT, VK_MEDIA_NEXT_TRACK},
    {SDL_SCANCODE_AUDIOPREV, VK_MEDIA_PREV_TRACK},
    {SDL_SCANCODE_AUDIOSTOP, VK_MEDIA_STOP},
    {SDL_SCANCODE_AUDIOPLAY, VK_MEDIA_PLAY_PAUSE},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
};

// Builds the lookup at compile time. Entries start at zero, which VirtualKey takes to mean that
// the place has no code, so a key missing from the list needs no entry of its own.
constexpr std::array<uint32_t, SDL_NUM_SCANCODES> PlaceTable() {
    std::array<uint32_t, SDL_NUM_SCANCODES> table{};
    // Letter scancodes are consecutive in alphabetical order, and the virtual-key codes of letters
    // are their capital ASCII values: SDL_SCANCODE_C lies two past SDL_SCANCODE_A and gets 'A' +
    // 2, which is 'C'.
    for (int place = SDL_SCANCODE_A; place <= SDL_SCANCODE_Z; ++place)
        table[place] = 'A' + (place - SDL_SCANCODE_A);
    // The digit row runs 1 to 9, then 0.
    for (int place = SDL_SCANCODE_1; place <= SDL_SCANCODE_9; ++place)
        table[place] = '1' + (place - SDL_SCANCODE_1);
    // Zero follows 9 among the scancodes, so carrying on the sum above would give the character
    // after '9' instead of '0'.
    table[SDL_SCANCODE_0] = '0';
    // Written last, so an entry for a letter or digit place would replace the code set above, and
    // of two entries for one place the later wins.
    for (const Entry& e : kByPlace)
        table[e.place] = e.virtualKey;
    return table;
}

// Being constexpr, the table costs nothing at start-up, and an entry with a scancode outside the
// array would stop the build instead of writing past its end.
constexpr std::array<uint32_t, SDL_NUM_SCANCODES> kPlaceTable = PlaceTable();

} // namespace

// Meaning is tried before place. On a French layout the key at SDL_SCANCODE_Q types 'a' and so
// gives the code of A, while on a Cyrillic layout the same key has no Latin meaning and falls back
// to its place, giving Q.
uint32_t VirtualKey(SDL_Keycode key, SDL_Scancode place) {
    // SDL_Keycode is signed, so negative values are kept from the unsigned cast, where they would
    // become huge character codes. A zero from the lookup means that the meaning decides nothing,
    // and the place is used instead.
    if (key >= 0)
        if (const uint32_t byMeaning = desktop::VirtualKeyByMeaning(static_cast<uint32_t>(key)))
            return byMeaning;
    // The unsigned cast makes a negative scancode a large number, so one comparison covers both
    // ends of the range. It has to come before the table is read, since the second half of the
    // condition indexes with the same value.
    if (static_cast<unsigned>(place) >= SDL_NUM_SCANCODES || kPlaceTable[place] == 0)
        return kUnknownKey;
    return kPlaceTable[place];
}

} // namespace plat::sdl
