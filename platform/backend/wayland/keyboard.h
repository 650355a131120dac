// A Wayland keyboard's keys as virtual-key codes: the keymap the compositor hands over is read
// with libxkbcommon, and nothing it holds (a virtual keyboard's keymap of a few keys, a keymap
// that does not parse, a key it does not list) can make a key go wrong: such keys are known by
// their place.
#pragma once

#include <cstdint>
#include <string_view>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace plat::wayland {

class Keyboard {
public:
    // A keymap larger than this is not read.
    static constexpr uint32_t kMaxKeymapBytes = 4u << 20;

    Keyboard();
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // The keymap event: a text keymap of size bytes in the file, which is closed. False, and
    // no keymap from then on, when it is not one that libxkbcommon reads.
    bool TakeKeymap(uint32_t format, int fd, uint32_t size);
    // A text keymap, up to its first NUL byte.
    bool TakeKeymapText(std::string_view text);
    // The modifiers event.
    void Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);

    // The code of the key with this Linux input key code (the key event's), as the SDL driver
    // gives it: by the meaning of its unshifted symbol in the current layout where that is a
    // letter, a digit or one of four punctuation characters, else by its place;
    // plat::kUnknownKey for a key without either.
    uint32_t VirtualKey(uint32_t inputKey) const;
    bool AltHeld() const;
    bool CtrlHeld() const;
    bool HasKeymap() const { return m_state != nullptr; }

private:
    uint32_t Meaning(uint32_t inputKey) const;
    void Drop();
    bool Held(const char* modifier) const;

    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
};

} // namespace plat::wayland
