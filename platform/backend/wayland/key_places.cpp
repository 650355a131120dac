// The key table: Linux input key codes to virtual-key codes.
#include "platform/backend/wayland/key_places.h"

#include <linux/input-event-codes.h>
#include <windows.h>

#include <array>

namespace plat::wayland {
namespace {

// One row of the list below, used only to build the lookup table. Sixteen bits are enough for a
// place, as KEY_MAX is 0x2ff.
struct Entry {
    uint16_t place;
    uint32_t virtualKey;
};

// The order of rows is free as long as each place stands once; with a place listed twice, the
// later row would win. Several places may share a code, as KEY_ENTER and KEY_KPENTER do. Letters
// and digits need no VK_ name, their virtual-key codes being the capital letter and the digit in
// ASCII. Keypad digits give the VK_NUMPAD codes whatever Num Lock says.
constexpr Entry kByPlace[] = {
    {KEY_A, 'A'},
    {KEY_B, 'B'},
    {KEY_C, 'C'},
    {KEY_D, 'D'},
    {KEY_E, 'E'},
    {KEY_F, 'F'},
    {KEY_G, 'G'},
    {KEY_H, 'H'},
    {KEY_I, 'I'},
    {KEY_J, 'J'},
    {KEY_K, 'K'},
    {KEY_L, 'L'},
    {KEY_M, 'M'},
    {KEY_N, 'N'},
    {KEY_O, 'O'},
    {KEY_P, 'P'},
    {KEY_Q, 'Q'},
    {KEY_R, 'R'},
    {KEY_S, 'S'},
    {KEY_T, 'T'},
    {KEY_U, 'U'},
    {KEY_V, 'V'},
    {KEY_W, 'W'},
    {KEY_X, 'X'},
    {KEY_Y, 'Y'},
    {KEY_Z, 'Z'},
    {KEY_1, '1'},
    {KEY_2, '2'},
    {KEY_3, '3'},
    {KEY_4, '4'},
    {KEY_5, '5'},
    {KEY_6, '6'},
    {KEY_7, '7'},
    {KEY_8, '8'},
    {KEY_9, '9'},
    {KEY_0, '0'},
    {KEY_ENTER, VK_RETURN},
    {KEY_ESC, VK_ESCAPE},
    {KEY_BACKSPACE, VK_BACK},
    {KEY_TAB, VK_TAB},
    {KEY_SPACE, VK_SPACE},
    {KEY_MINUS, VK_OEM_MINUS},
    {KEY_EQUAL, VK_OEM_PLUS},
    {KEY_LEFTBRACE, VK_OEM_4},
    {KEY_RIGHTBRACE, VK_OEM_6},
    {KEY_BACKSLASH, VK_OEM_5},
    {KEY_SEMICOLON, VK_OEM_1},
    {KEY_APOSTROPHE, VK_OEM_7},
    {KEY_GRAVE, VK_OEM_3},
    {KEY_COMMA, VK_OEM_COMMA},
    {KEY_DOT, VK_OEM_PERIOD},
    {KEY_SLASH, VK_OEM_2},
    {KEY_102ND, VK_OEM_102},
    {KEY_CAPSLOCK, VK_CAPITAL},
    {KEY_F1, VK_F1},
    {KEY_F2, VK_F2},
    {KEY_F3, VK_F3},
    {KEY_F4, VK_F4},
    {KEY_F5, VK_F5},
    {KEY_F6, VK_F6},
    {KEY_F7, VK_F7},
    {KEY_F8, VK_F8},
    {KEY_F9, VK_F9},
    {KEY_F10, VK_F10},
    {KEY_F11, VK_F11},
    {KEY_F12, VK_F12},
    {KEY_F13, VK_F13},
    {KEY_F14, VK_F14},
    {KEY_F15, VK_F15},
    {KEY_F16, VK_F16},
    {KEY_F17, VK_F17},
    {KEY_F18, VK_F18},
    {KEY_F19, VK_F19},
    {KEY_F20, VK_F20},
    {KEY_F21, VK_F21},
    {KEY_F22, VK_F22},
    {KEY_F23, VK_F23},
    {KEY_F24, VK_F24},
    {KEY_SYSRQ, VK_SNAPSHOT},
    {KEY_SCROLLLOCK, VK_SCROLL},
    {KEY_PAUSE, VK_PAUSE},
    {KEY_INSERT, VK_INSERT},
    {KEY_HOME, VK_HOME},
    {KEY_PAGEUP, VK_PRIOR},
    {KEY_DELETE, VK_DELETE},
    {KEY_END, VK_END},
    {KEY_PAGEDOWN, VK_NEXT},
    {KEY_RIGHT, VK_RIGHT},
    {KEY_LEFT, VK_LEFT},
    {KEY_DOWN, VK_DOWN},
    {KEY_UP, VK_UP},
    {KEY_NUMLOCK, VK_NUMLOCK},
    {KEY_KPSLASH, VK_DIVIDE},
    {KEY_KPASTERISK, VK_MULTIPLY},
    {KEY_KPMINUS, VK_SUBTRACT},
    {KEY_KPPLUS, VK_ADD},
    {KEY_KPENTER, VK_RETURN},
    {KEY_KP1, VK_NUMPAD1},
    {KEY_KP2, VK_NUMPAD2},
    {KEY_KP3, VK_NUMPAD3},
    {KEY_KP4, VK_NUMPAD4},
    {KEY_KP5, VK_NUMPAD5},
    {KEY_KP6, VK_NUMPAD6},
    {KEY_KP7, VK_NUMPAD7},
    {KEY_KP8, VK_NUMPAD8},
    {KEY_KP9, VK_NUMPAD9},
    {KEY_KP0, VK_NUMPAD0},
    {KEY_KPDOT, VK_DECIMAL},
    {KEY_KPCOMMA, VK_SEPARATOR},
    {KEY_COMPOSE, VK_APPS},
    {KEY_MENU, VK_APPS},
    {KEY_HELP, VK_HELP},
    {KEY_SELECT, VK_SELECT},
    {KEY_SLEEP, VK_SLEEP},
    {KEY_MUTE, VK_VOLUME_MUTE},
    {KEY_VOLUMEUP, VK_VOLUME_UP},
    {KEY_VOLUMEDOWN, VK_VOLUME_DOWN},
    {KEY_NEXTSONG, VK_MEDIA_NEXT_TRACK},
    {KEY_PREVIOUSSONG, VK_MEDIA_PREV_TRACK},
    {KEY_STOPCD, VK_MEDIA_STOP},
    {KEY_PLAYPAUSE, VK_MEDIA_PLAY_PAUSE},
    {KEY_LEFTCTRL, VK_CONTROL},
    {KEY_RIGHTCTRL, VK_CONTROL},
    {KEY_LEFTSHIFT, VK_SHIFT},
    {KEY_RIGHTSHIFT, VK_SHIFT},
    {KEY_LEFTALT, VK_MENU},
    {KEY_RIGHTALT, VK_MENU},
    {KEY_LEFTMETA, VK_LWIN},
    {KEY_RIGHTMETA, VK_RWIN},
};

// KEY_MAX is itself a valid code, so the table needs one element more.
constexpr size_t kPlaces = KEY_MAX + 1;

// Spreads the list into an array indexed by place, so that a key press costs one index and no
// search.
constexpr std::array<uint32_t, kPlaces> PlaceTable() {
    // The braces zero the array, which constant evaluation needs and which makes 0 the answer for
    // places without a row.
    std::array<uint32_t, kPlaces> table{};
    for (const Entry& e : kByPlace)
        table[e.place] = e.virtualKey;
    return table;
}

// Built at compile time: a row with a place beyond the table would fail to compile rather than
// write out of bounds.
constexpr std::array<uint32_t, kPlaces> kPlaceTable = PlaceTable();

} // namespace

// Keyboard::VirtualKey asks here only when the layout gives the key no meaning, as for keypad
// keys, and turns a 0 into kUnknownKey.
uint32_t VirtualKeyByPlace(uint32_t inputKey) {
    // The key code comes from the compositor and may be any 32-bit number, so it is checked before
    // it indexes. KEY_KPENTER, 96, gives VK_RETURN; 768 is already past the end and gives 0.
    return inputKey < kPlaces ? kPlaceTable[inputKey] : 0;
}

} // namespace plat::wayland
