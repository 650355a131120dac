// SDL keys as virtual-key codes, and which arrive as system keys.
#include "platform/backend/sdl/key_map.h"
#include "platform/backend/backend.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

using plat::IsSystemKey;
using plat::kUnknownKey;
using plat::sdl::VirtualKey;

// Checks how an SDL key, given as keycode and scancode, becomes a Windows virtual-key code, and
// which of those codes count as system keys. VirtualKey lets the keycode decide for Latin letters,
// digits and four punctuation marks, and otherwise goes by the scancode, the key's place on the
// keyboard. IsSystemKey works a step later, on the virtual-key code together with the Alt and Ctrl
// states. The tests share no state, and the last two run through tables, so a new key or
// combination is one more row.
TEST(KeyMap, LettersAndDigitsGoByTheLayoutsMeaning) {
    // For i = 1 the first check pairs keycode 'b' with the place of Q and wants 'B', so meaning
    // beats place. The second passes 0x431, which is no Latin letter, with SDL_SCANCODE_B and
    // wants 'B' again. Adding i to SDL_SCANCODE_A works because SDL numbers the letter scancodes
    // in alphabetical order.
    for (int i = 0; i < 26; ++i) {
        // By meaning, wherever the key lies (here: on another letter's place).
        EXPECT_EQ(VirtualKey('a' + i, SDL_SCANCODE_Q), uint32_t('A' + i));
        // A key of a layout with other letters is known by its place.
        EXPECT_EQ(VirtualKey(0x430 + i, static_cast<SDL_Scancode>(SDL_SCANCODE_A + i)),
                  uint32_t('A' + i));
    }
    for (int i = 0; i < 10; ++i) {
        // The place is that of a letter here, so a lookup that tried the place first would give
        // 'A' for every digit.
        EXPECT_EQ(VirtualKey('0' + i, SDL_SCANCODE_A), uint32_t('0' + i));
        // The digit row of a layout whose unshifted keys are not digits.
        const SDL_Scancode place =
            i == 0 ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i - 1);
        // '&' is not one of the characters with a code by meaning, so the place must decide. SDL
        // numbers the digit row 1 to 9 and then 0, hence the separate case above: i = 3 gives
        // SDL_SCANCODE_1 + 2, the place of 3.
        EXPECT_EQ(VirtualKey('&', place), uint32_t('0' + i)) << "digit " << i;
    }
}

TEST(KeyMap, OtherKeysGoByPlace) {
    // Several places may share one code: left and right Shift, Ctrl and Alt fold into VK_SHIFT,
    // VK_CONTROL and VK_MENU, and both Enter keys give VK_RETURN.
    const struct Case {
        SDL_Keycode key;
        // The last row uses SDL_NUM_SCANCODES, one past the highest valid index, so a table lookup
        // by place has to check its range first.
        SDL_Scancode place;
        uint32_t expected;
    } cases[] = {
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
        {SDLK_TAB, SDL_SCANCODE_TAB, VK_TAB},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
        {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
        {SDLK_F10, SDL_SCANCODE_F10, VK_F10},
        {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
        {SDLK_F24, SDL_SCANCODE_F24, VK_F24},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
        {SDLK_UP, SDL_SCANCODE_UP, VK_UP},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, VK_RIGHT},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
        {SDLK_HOME, SDL_SCANCODE_HOME, VK_HOME},
        {SDLK_END, SDL_SCANCODE_END, VK_END},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, VK_INSERT},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
        {SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU},
        {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
        {SDLK_LGUI, SDL_SCANCODE_LGUI, VK_LWIN},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
        {SDLK_PAUSE, SDL_SCANCODE_PAUSE, VK_PAUSE},
        {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
        {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, VK_NUMPAD5},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, VK_NUMPAD9},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, VK_ADD},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VK_OEM_1},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, VK_OEM_2},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, VK_OEM_3},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
        {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, VK_OEM_5},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
        // The four that mean the same on every layout go by meaning.
        {SDLK_COMMA, SDL_SCANCODE_M, VK_OEM_COMMA},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
        // Keys without a code still make key messages.
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, kUnknownKey},
        {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, kUnknownKey},
        {0, SDL_NUM_SCANCODES, kUnknownKey},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKey(c.key, c.place), c.expected)
            << SDL_GetScancodeName(c.place) << " (scancode " << c.place << ")";
}

// F10 and Alt are system keys by themselves, and other keys become so while Alt is held. Ctrl
// cancels all of this, even for F10 and for Alt itself; Windows reports AltGr as Ctrl with Alt,
// and such keys have to stay ordinary ones.
TEST(KeyMap, SystemKeysAreF10AltAndAltCombinations) {
    const struct Case {
        uint32_t key;
        // The modifier states passed in, then the expected answer: 'A' with Alt is a system key,
        // 'A' with Alt and Ctrl is not.
        bool alt, ctrl, system;
    } cases[] = {
        {VK_F10, false, false, true},   {VK_MENU, false, false, true},
        {VK_RETURN, true, false, true}, {'A', true, false, true},
        {VK_F4, true, false, true},     {'A', false, false, false},
        {VK_F9, false, false, false},   {VK_ESCAPE, false, false, false},
        {'A', true, true, false},       {VK_MENU, true, true, false},
        {VK_F10, false, true, false},   {VK_CONTROL, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSystemKey(c.key, c.alt, c.ctrl), c.system)
            << "key 0x" << std::hex << c.key << " alt " << c.alt << " ctrl " << c.ctrl;
}

} // namespace
