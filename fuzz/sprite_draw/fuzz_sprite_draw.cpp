// libFuzzer target: positions, rectangles, alphas, transition modes and offsets from the input,
// through sprite Draw and DrawPart, the blits called directly, fills and Present.
//
// The input is a list of operations: an operation byte, a sprite byte, then the operation's
// numbers. A number is one byte below 0xC0 (a small value, 4 x byte - 128) or 0xC0 followed by
// four little-endian bytes (any 32-bit value); an alpha is one byte below 0xF0 (byte / 200)
// or 0xF0 followed by the four bytes of a float.
#include "fuzz/support/fuzz_display.h"
#include "sprites/sprite.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const int kMaxOperations = 64;

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t Raw() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return value;
    }
    int Number() {
        const uint8_t b = Byte();
        return b < 0xC0 ? 4 * b - 128 : static_cast<int>(Raw());
    }
    float Alpha() {
        const uint8_t b = Byte();
        if (b < 0xF0)
            return b / 200.0f;
        const uint32_t bits = Raw();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    RECT Rect() {
        RECT r;
        r.left = Number();
        r.top = Number();
        r.right = Number();
        r.bottom = Number();
        return r;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

void Operate(Input& in, qelSprite& sprite, qelDisplay& display) {
    switch (in.Byte() % 12) {
    case 0: {
        const int x = in.Number();
        sprite.Draw(x, in.Number());
        break;
    }
    case 1: {
        const int x = in.Number(), y = in.Number();
        const RECT part = in.Rect();
        sprite.DrawPart(x, y, &part);
        break;
    }
    case 2:
        sprite.SetAlpha(in.Alpha());
        break;
    case 3:
        sprite.m_transition = in.Number();
        break;
    case 4:
        sprite.m_colorKeyed = in.Byte() & 1;
        break;
    case 5: {
        const RECT dest = in.Rect();
        sprite.Blit(dest, in.Rect());
        break;
    }
    case 6: {
        const RECT dest = in.Rect(), src = in.Rect();
        const int maskX = in.Number();
        sprite.BlitTransition(dest, src, maskX, in.Number());
        break;
    }
    case 7: {
        const RECT dest = in.Rect(), src = in.Rect();
        const int maskX = in.Number();
        sprite.BlitPlain(dest, src, maskX, in.Number());
        break;
    }
    case 8: {
        const RECT area = in.Rect();
        const COLORREF color = in.Raw() & 0x00FFFFFF;
        sprite.Fill(in.Byte() & 1 ? &area : nullptr, color);
        break;
    }
    case 9:
        sprite.Invalidate();
        break;
    case 10: {
        const int dx = in.Number();
        display.Present(dx, in.Number());
        break;
    }
    default:
        srand(static_cast<unsigned>(in.Number()));
        sprite.ShuffleDitherMatrix();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qelDisplay& display = FuzzDisplay();
    srand(1);
    qelSprite& back = *display.m_backBuffer;
    back.SetAlpha(1.0f);
    back.m_transition = 0;
    back.m_colorKeyed = 0;
    {
        // A video-memory sprite, a system-memory one and the back buffer itself, each input
        // afresh.
        qelSprite video, system;
        video.Create("fuzz-video", 0, 40, 30, 0, 1, 1);
        system.Create("fuzz-system", 0, 24, 20, DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN, 1,
                      1);
        qelSprite* sprites[] = {&video, &system, &back};
        Input in(data, size);
        for (int n = 0; n < kMaxOperations && !in.Empty(); ++n) {
            qelSprite& sprite = *sprites[in.Byte() % 3];
            Operate(in, sprite, display);
        }
        display.Present(0, 0);
    }
    // The erase records of the destroyed sprites.
    display.Present(0, 0);
    return 0;
}
