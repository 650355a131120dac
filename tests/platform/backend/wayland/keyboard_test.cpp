// The Wayland keyboard: keys by meaning through whatever keymap the compositor hands over, by
// place where it says nothing of them, and no keymap (a virtual keyboard's of a few keys, one
// that does not parse, a file shorter than said) that makes a key go wrong.
#include "platform/backend/sdl/key_map.h"
#include "platform/backend/wayland/key_places.h"
#include "platform/backend/wayland/keyboard.h"
#include "platform/backend/backend.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client-protocol.h>
#include <xkbcommon/xkbcommon.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using plat::kUnknownKey;
using plat::wayland::Keyboard;
using plat::wayland::VirtualKeyByPlace;

// A layout's keymap as a compositor sends it: compiled from the system's rules, as text.
std::string LayoutKeymap(const char* layout) {
    // The flag keeps the XKB_DEFAULT variables of the environment out, so the layout named by the
    // test is the one compiled.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    // The fields are rules, model, layout, variant and options, in that order.
    const xkb_rule_names names{"evdev", "pc105", layout, "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    std::string text;
    // A layout the system has no data for gives a null keymap, and the text returned is then
    // empty.
    if (keymap) {
        // The string is allocated for the caller, who has to free it; free accepts null, so a
        // failed conversion needs no branch of its own.
        char* s = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        text = s ? s : "";
        free(s);
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
    return text;
}

// A virtual keyboard's keymap of the kind wtype uploads: a few key codes from 9 on, each with
// the one symbol it types.
const char kVirtualKeymap[] = R"keymap(xkb_keymap {
xkb_keycodes "(unnamed)" {
minimum = 8;
maximum = 11;
<K1> = 9;
<K2> = 10;
<K3> = 11;
};
xkb_types "(unnamed)" { include "complete" };
xkb_compatibility "(unnamed)" { include "complete" };
xkb_symbols "(unnamed)" {
key <K1> {[a]};
key <K2> {[Return]};
key <K3> {[]};
};
};
)keymap";

// A memory file holding the bytes, as the keymap event hands one over.
int KeymapFile(const std::string& bytes) {
    // The file lives in memory under no path, so tests running side by side cannot collide, and it
    // vanishes with its last descriptor and mapping.
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    // A short write counts as a failure too, since a truncated keymap would test something other
    // than the case says. The descriptor is closed here because the caller sees only -1.
    if (fd >= 0 && write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        close(fd);
        return -1;
    }
    return fd;
}

// Keys a keymap cannot spoil: by place, whatever was made of the keymap.
void ExpectKeysByPlace(const Keyboard& keys, const std::string& what) {
    // VirtualKey takes the kernel's input codes, as Wayland key events carry them; the codes
    // inside an XKB keymap are higher by 8.
    EXPECT_EQ(keys.VirtualKey(KEY_A), uint32_t('A')) << what;
    EXPECT_EQ(keys.VirtualKey(KEY_ESC), uint32_t(VK_ESCAPE)) << what;
    EXPECT_EQ(keys.VirtualKey(KEY_F10), uint32_t(VK_F10)) << what;
    EXPECT_EQ(keys.VirtualKey(KEY_RESERVED), kUnknownKey) << what;
    // One past the highest input code, so a table of KEY_MAX + 1 entries must not be indexed with
    // it.
    EXPECT_EQ(keys.VirtualKey(KEY_MAX + 1), kUnknownKey) << what;
    // Adding the offset of 8 to this value wraps around to 7 in 32 bits, so the result must not be
    // taken for a real key code.
    EXPECT_EQ(keys.VirtualKey(UINT32_MAX), kUnknownKey) << what;
    // Which bit means Alt or Ctrl is known only from a keymap, so without one neither is reported
    // as held, even after an event with many bits set.
    EXPECT_FALSE(keys.AltHeld()) << what;
    EXPECT_FALSE(keys.CtrlHeld()) << what;
}

TEST(WaylandKeyboard, KeymapsThatDoNotParseLeaveEveryKeyToItsPlace) {
    const std::string us = LayoutKeymap("us");
    ASSERT_FALSE(us.empty());
    const struct Case {
        const char* name;
        // Cases with NUL bytes give their length explicitly, as the literal would otherwise end at
        // the first one; the binary case is 5 bytes plus 13 characters, 18 in all. The empty case
        // matters because mapping zero bytes fails.
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"a NUL byte first", std::string("\0", 1) + us},
        {"cut short", us.substr(0, us.size() / 2)},
        {"not a keymap", "xkb_keymap { xkb_keycodes { <A> = 99999999999; }; ]]]"},
        {"binary bytes", std::string("\xff\xfe\x00\x01\x80 xkb_keymap {", 18)},
        {"nested without end", std::string(10000, '{')},
    };
    for (const Case& c : cases) {
        Keyboard keys;
        const int fd = KeymapFile(c.bytes);
        ASSERT_GE(fd, 0);
        EXPECT_FALSE(keys.TakeKeymap(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                     static_cast<uint32_t>(c.bytes.size())))
            << c.name;
        EXPECT_FALSE(keys.HasKeymap()) << c.name;
        // A modifiers event may follow a keymap that was refused, and has to be harmless although
        // there is no keymap state to update.
        keys.Modifiers(0xFF, 0xFF, 0xFF, 7);
        ExpectKeysByPlace(keys, c.name);
    }
}

TEST(WaylandKeyboard, AKeymapEventOfAnotherFormatOrSizeIsNotRead) {
    const std::string us = LayoutKeymap("us");
    const struct Case {
        const char* name;
        uint32_t format;
        // The size the event claims, not that of the file. Touching mapped pages beyond a file's
        // end raises SIGBUS, so a claim of 64 MiB for a small file has to be turned down before
        // anything is read.
        uint32_t size;
    } cases[] = {
        {"no keymap", WL_KEYBOARD_KEYMAP_FORMAT_NO_KEYMAP, static_cast<uint32_t>(us.size())},
        {"larger than the file", WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, 64u << 20},
        {"larger than is read", WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, Keyboard::kMaxKeymapBytes + 1},
    };
    for (const Case& c : cases) {
        Keyboard keys;
        const int fd = KeymapFile(us.substr(0, us.size() / 3));
        ASSERT_GE(fd, 0);
        EXPECT_FALSE(keys.TakeKeymap(c.format, fd, c.size)) << c.name;
        ExpectKeysByPlace(keys, c.name);
    }
    Keyboard keys;
    EXPECT_FALSE(keys.TakeKeymap(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, -1, 100)) << "no file";
}

TEST(WaylandKeyboard, AVirtualKeyboardsKeymapGivesItsKeysTheirMeaning) {
    Keyboard keys;
    ASSERT_TRUE(keys.TakeKeymapText(kVirtualKeymap));
    // Input code 1 is XKB code 9, which types a, so meaning gives 'A' even though Escape has that
    // place on a normal keyboard.
    EXPECT_EQ(keys.VirtualKey(1), uint32_t('A')) << "code 9 types a (KEY_ESC's place)";
    // Code 10 types Return, which is not among the symbols taken by meaning. Its input code 2 is
    // KEY_1, so the place gives '1'.
    EXPECT_EQ(keys.VirtualKey(2), uint32_t('1')) << "Return by place, as SDL gives it";
    EXPECT_EQ(keys.VirtualKey(3), uint32_t('2')) << "a key without symbols, by place";
    // KEY_Q is input code 16 and so XKB code 24, above the keymap's maximum of 11.
    EXPECT_EQ(keys.VirtualKey(KEY_Q), uint32_t('Q')) << "a key it does not list, by place";
    EXPECT_EQ(keys.VirtualKey(KEY_MAX), kUnknownKey);
    // All bits set would shift the symbol and name a group that the keymap does not have; the
    // meaning of a key must depend on neither.
    keys.Modifiers(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_EQ(keys.VirtualKey(1), uint32_t('A')) << "whatever the modifiers and group";
}

// On the French layout the key at Q types a, so it gives 'A', and the key at M types a comma. Its
// key at 1 types '&' unshifted, so the place gives '1'. The Russian letters have no virtual-key
// code by meaning and fall back to the place as well.
TEST(WaylandKeyboard, LayoutsGiveLettersByMeaningAndTheRestByPlace) {
    const struct Case {
        const char* layout;
        // The kernel's name for the key, which follows the US layout whatever layout the row
        // loads.
        uint32_t key;
        uint32_t expected;
    } cases[] = {
        {"us", KEY_Q, 'Q'},
        {"us", KEY_1, '1'},
        {"us", KEY_COMMA, VK_OEM_COMMA},
        {"us", KEY_KP1, VK_NUMPAD1},
        {"us", KEY_KPENTER, VK_RETURN},
        {"us", KEY_LEFTALT, VK_MENU},
        {"fr", KEY_Q, 'A'},
        {"fr", KEY_A, 'Q'},
        {"fr", KEY_1, '1'},
        {"fr", KEY_M, VK_OEM_COMMA},
        {"de", KEY_Y, 'Z'},
        {"de", KEY_MINUS, VK_OEM_MINUS},
        {"ru", KEY_Q, 'Q'},
        {"ru", KEY_1, '1'},
    };
    for (const Case& c : cases) {
        Keyboard keys;
        ASSERT_TRUE(keys.TakeKeymapText(LayoutKeymap(c.layout))) << c.layout;
        EXPECT_EQ(keys.VirtualKey(c.key), c.expected) << c.layout << " key " << c.key;
    }
}

TEST(WaylandKeyboard, TheModifiersEventSaysWhetherAltAndCtrlAreHeld) {
    const std::string us = LayoutKeymap("us");
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    xkb_keymap* keymap = xkb_keymap_new_from_string(context, us.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    ASSERT_NE(keymap, nullptr);
    // The index of a modifier is a matter of the keymap, so it is looked up and not assumed. With
    // Alt at index 3 the mask is 1 << 3 = 8. The masks stay right for the Keyboard below because
    // it takes the same text.
    const uint32_t alt = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_ALT);
    const uint32_t ctrl = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    Keyboard keys;
    ASSERT_TRUE(keys.TakeKeymapText(us));
    // The arguments are the depressed, latched and locked modifiers and then the group.
    keys.Modifiers(alt, 0, 0, 0);
    EXPECT_TRUE(keys.AltHeld());
    EXPECT_FALSE(keys.CtrlHeld());
    // Ctrl is passed as locked this time and still counts as held. Each event carries the whole
    // state, so Alt, absent here, is no longer held.
    keys.Modifiers(0, 0, ctrl, 0);
    EXPECT_FALSE(keys.AltHeld());
    EXPECT_TRUE(keys.CtrlHeld());
    // A virtual keyboard's keymap replaces it; its state starts with nothing held.
    ASSERT_TRUE(keys.TakeKeymapText(kVirtualKeymap));
    EXPECT_FALSE(keys.CtrlHeld());
}

// Places as the SDL driver knows them: the same key gives the same code on both drivers.
TEST(WaylandKeyboard, PlacesGiveTheCodesOfTheSdlDriver) {
    // The kernel and SDL name some keys differently: KEY_SYSRQ is Print Screen, KEY_LEFTBRACE is
    // the left bracket, and KEY_COMPOSE is what SDL calls the application key.
    const struct Case {
        uint32_t inputKey;
        SDL_Scancode place;
    } cases[] = {
        {KEY_A, SDL_SCANCODE_A},
        {KEY_Z, SDL_SCANCODE_Z},
        {KEY_1, SDL_SCANCODE_1},
        {KEY_0, SDL_SCANCODE_0},
        {KEY_ENTER, SDL_SCANCODE_RETURN},
        {KEY_ESC, SDL_SCANCODE_ESCAPE},
        {KEY_BACKSPACE, SDL_SCANCODE_BACKSPACE},
        {KEY_TAB, SDL_SCANCODE_TAB},
        {KEY_SPACE, SDL_SCANCODE_SPACE},
        {KEY_MINUS, SDL_SCANCODE_MINUS},
        {KEY_EQUAL, SDL_SCANCODE_EQUALS},
        {KEY_LEFTBRACE, SDL_SCANCODE_LEFTBRACKET},
        {KEY_RIGHTBRACE, SDL_SCANCODE_RIGHTBRACKET},
        {KEY_BACKSLASH, SDL_SCANCODE_BACKSLASH},
        {KEY_SEMICOLON, SDL_SCANCODE_SEMICOLON},
        {KEY_APOSTROPHE, SDL_SCANCODE_APOSTROPHE},
        {KEY_GRAVE, SDL_SCANCODE_GRAVE},
        {KEY_COMMA, SDL_SCANCODE_COMMA},
        {KEY_DOT, SDL_SCANCODE_PERIOD},
        {KEY_SLASH, SDL_SCANCODE_SLASH},
        {KEY_102ND, SDL_SCANCODE_NONUSBACKSLASH},
        {KEY_CAPSLOCK, SDL_SCANCODE_CAPSLOCK},
        {KEY_F1, SDL_SCANCODE_F1},
        {KEY_F12, SDL_SCANCODE_F12},
        {KEY_F13, SDL_SCANCODE_F13},
        {KEY_F24, SDL_SCANCODE_F24},
        {KEY_SYSRQ, SDL_SCANCODE_PRINTSCREEN},
        {KEY_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK},
        {KEY_PAUSE, SDL_SCANCODE_PAUSE},
        {KEY_INSERT, SDL_SCANCODE_INSERT},
        {KEY_HOME, SDL_SCANCODE_HOME},
        {KEY_PAGEUP, SDL_SCANCODE_PAGEUP},
        {KEY_DELETE, SDL_SCANCODE_DELETE},
        {KEY_END, SDL_SCANCODE_END},
        {KEY_PAGEDOWN, SDL_SCANCODE_PAGEDOWN},
        {KEY_RIGHT, SDL_SCANCODE_RIGHT},
        {KEY_LEFT, SDL_SCANCODE_LEFT},
        {KEY_DOWN, SDL_SCANCODE_DOWN},
        {KEY_UP, SDL_SCANCODE_UP},
        {KEY_NUMLOCK, SDL_SCANCODE_NUMLOCKCLEAR},
        {KEY_KPSLASH, SDL_SCANCODE_KP_DIVIDE},
        {KEY_KPASTERISK, SDL_SCANCODE_KP_MULTIPLY},
        {KEY_KPMINUS, SDL_SCANCODE_KP_MINUS},
        {KEY_KPPLUS, SDL_SCANCODE_KP_PLUS},
        {KEY_KPENTER, SDL_SCANCODE_KP_ENTER},
        {KEY_KP1, SDL_SCANCODE_KP_1},
        {KEY_KP9, SDL_SCANCODE_KP_9},
        {KEY_KP0, SDL_SCANCODE_KP_0},
        {KEY_KPDOT, SDL_SCANCODE_KP_PERIOD},
        {KEY_KPCOMMA, SDL_SCANCODE_KP_COMMA},
        {KEY_COMPOSE, SDL_SCANCODE_APPLICATION},
        {KEY_MENU, SDL_SCANCODE_MENU},
        {KEY_HELP, SDL_SCANCODE_HELP},
        {KEY_SELECT, SDL_SCANCODE_SELECT},
        {KEY_SLEEP, SDL_SCANCODE_SLEEP},
        {KEY_MUTE, SDL_SCANCODE_MUTE},
        {KEY_VOLUMEUP, SDL_SCANCODE_VOLUMEUP},
        {KEY_VOLUMEDOWN, SDL_SCANCODE_VOLUMEDOWN},
        {KEY_NEXTSONG, SDL_SCANCODE_AUDIONEXT},
        {KEY_PREVIOUSSONG, SDL_SCANCODE_AUDIOPREV},
        {KEY_STOPCD, SDL_SCANCODE_AUDIOSTOP},
        {KEY_PLAYPAUSE, SDL_SCANCODE_AUDIOPLAY},
        {KEY_LEFTCTRL, SDL_SCANCODE_LCTRL},
        {KEY_RIGHTCTRL, SDL_SCANCODE_RCTRL},
        {KEY_LEFTSHIFT, SDL_SCANCODE_LSHIFT},
        {KEY_RIGHTSHIFT, SDL_SCANCODE_RSHIFT},
        {KEY_LEFTALT, SDL_SCANCODE_LALT},
        {KEY_RIGHTALT, SDL_SCANCODE_RALT},
        {KEY_LEFTMETA, SDL_SCANCODE_LGUI},
        {KEY_RIGHTMETA, SDL_SCANCODE_RGUI},
    };
    // SDLK_UNKNOWN has no meaning to go by, which leaves the SDL side to decide by scancode alone,
    // as VirtualKeyByPlace does by input code.
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyByPlace(c.inputKey), plat::sdl::VirtualKey(SDLK_UNKNOWN, c.place))
            << "input key " << c.inputKey;
}

} // namespace
