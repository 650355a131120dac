// The keymap is read from its file with pread, not mapped: a file shorter than the size it
// was handed with would make a mapping fault where a read only comes up short.
#include "platform/backend/wayland/keyboard.h"

#include "platform/backend/desktop/key_meaning.h"
#include "platform/backend/wayland/key_places.h"
#include "platform/backend/backend.h"

#include <unistd.h>
#include <wayland-client-protocol.h>
#include <xkbcommon/xkbcommon.h>

#include <string>

namespace plat::wayland {
namespace {

// Linux input key codes are the keymap's less 8, as on X.
constexpr uint32_t kKeymapOffset = 8;

bool Keypad(xkb_keysym_t sym) {
    return sym >= XKB_KEY_KP_Space && sym <= XKB_KEY_KP_Equal;
}

} // namespace

Keyboard::Keyboard() {
    m_context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    // A keymap that does not parse is this backend's to handle, not the terminal's to read.
    if (m_context)
        xkb_context_set_log_level(m_context, XKB_LOG_LEVEL_CRITICAL);
}

Keyboard::~Keyboard() {
    Drop();
    if (m_context)
        xkb_context_unref(m_context);
}

void Keyboard::Drop() {
    if (m_state)
        xkb_state_unref(m_state);
    if (m_keymap)
        xkb_keymap_unref(m_keymap);
    m_state = nullptr;
    m_keymap = nullptr;
}

bool Keyboard::TakeKeymap(uint32_t format, int fd, uint32_t size) {
    std::string text;
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size <= kMaxKeymapBytes) {
        text.resize(size);
        size_t got = 0;
        while (got < size) {
            const ssize_t n = pread(fd, text.data() + got, size - got, static_cast<off_t>(got));
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        text.resize(got);
    }
    if (fd >= 0)
        close(fd);
    return TakeKeymapText(text);
}

bool Keyboard::TakeKeymapText(std::string_view text) {
    Drop();
    text = text.substr(0, text.find('\0'));
    if (!m_context || text.empty())
        return false;
    m_keymap = xkb_keymap_new_from_buffer(m_context, text.data(), text.size(),
                                          XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (m_keymap)
        m_state = xkb_state_new(m_keymap);
    if (!m_state)
        Drop();
    return m_state != nullptr;
}

void Keyboard::Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
    if (m_state)
        xkb_state_update_mask(m_state, depressed, latched, locked, 0, 0, group);
}

// The unshifted symbol of the key in the layout in use, looked up only within what the keymap
// says it holds.
uint32_t Keyboard::Meaning(uint32_t inputKey) const {
    if (!m_state || inputKey > UINT32_MAX - kKeymapOffset)
        return 0;
    const xkb_keycode_t code = inputKey + kKeymapOffset;
    if (code < xkb_keymap_min_keycode(m_keymap) || code > xkb_keymap_max_keycode(m_keymap))
        return 0;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(m_keymap, code);
    if (layouts == 0)
        return 0;
    xkb_layout_index_t layout = xkb_state_key_get_layout(m_state, code);
    if (layout == XKB_LAYOUT_INVALID || layout >= layouts)
        layout = 0;
    if (xkb_keymap_num_levels_for_key(m_keymap, code, layout) == 0)
        return 0;
    const xkb_keysym_t* syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(m_keymap, code, layout, 0, &syms) < 1 || !syms ||
        Keypad(syms[0]))
        return 0;
    return desktop::VirtualKeyByMeaning(xkb_keysym_to_utf32(xkb_keysym_to_lower(syms[0])));
}

uint32_t Keyboard::VirtualKey(uint32_t inputKey) const {
    if (const uint32_t byMeaning = Meaning(inputKey))
        return byMeaning;
    const uint32_t byPlace = VirtualKeyByPlace(inputKey);
    return byPlace ? byPlace : kUnknownKey;
}

bool Keyboard::Held(const char* modifier) const {
    return m_state && xkb_state_mod_name_is_active(m_state, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

bool Keyboard::AltHeld() const {
    return Held(XKB_MOD_NAME_ALT);
}

bool Keyboard::CtrlHeld() const {
    return Held(XKB_MOD_NAME_CTRL);
}

} // namespace plat::wayland
