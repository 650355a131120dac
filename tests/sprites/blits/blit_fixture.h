// A 640 x 480 x 16 full-screen display on the headless machine, sprites in system or video
// memory with known pixels, a test mask, and pixel snapshots of surfaces.
#pragma once

#include "display/display.h"
#include "sprites/sprite.h"
#include "tests/support/platform_fixture.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The pixels of a 16-bit surface, row by row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<WORD> pixels;

    const WORD& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    WORD& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const Image&) const = default;
};
// Differences() tells where two images differ; gtest need only name the size.
void PrintTo(const Image& image, std::ostream* out);

// A mask of one byte a surface pixel, with a row pitch wider than the surface (by default).
class TestMask : public SpriteMask {
public:
    TestMask(int width, int height, BYTE fill = 255, int pitch = 0);
    void GetBits(BYTE** bits, int* pitch) override;
    int Restore() override { return 0; }
    int HasChanged() override { return 0; }
    BYTE& At(int x, int y) { return m_bytes[static_cast<size_t>(y) * m_pitch + x]; }
    BYTE At(int x, int y) const { return m_bytes[static_cast<size_t>(y) * m_pitch + x]; }
    std::vector<BYTE>& Bytes() { return m_bytes; }
    // Makes GetBits hand out no memory.
    void Withhold() { m_withheld = true; }
    // Fills byte (x, y) with pick(x, y).
    template <class Pick> void Paint(Pick pick) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                At(x, y) = pick(x, y);
    }

private:
    int m_width;
    int m_height;
    int m_pitch;
    std::vector<BYTE> m_bytes;
    bool m_withheld = false;
};

// A source pattern: never 0 (the colour key of blank surfaces) nor 0xFFFF (the fill of
// targets), different between neighbours.
WORD SourcePixel(int x, int y);
constexpr WORD kTargetFill = 0xFFFF;

class DisplayTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A sprite of its own surface, filled with SourcePixel, whose target is the back buffer.
    qelSprite* NewSprite(int width, int height, bool systemMemory, int colorKeyed = 0);
    // A system-memory sprite filled with kTargetFill, to draw onto in place.
    qelSprite* NewTarget(int width, int height);
    // A sprite with no surface.
    qelSprite* NewUnbound();

    static Image Read(qelSprite* sprite);
    static void Write(qelSprite* sprite, const Image& image);
    // True when the surface can be locked (and so was left unlocked).
    static bool Unlocked(qelSprite* sprite);

    std::optional<qelDisplay> display_;
    HWND window_ = nullptr;

private:
    std::vector<std::unique_ptr<qelSprite>> sprites_;
    int names_ = 0;
};

// Drops what was traced before and starts tracing.
void StartFreshTrace();
// The traced calls of one operation since StartFreshTrace.
size_t Calls(const std::string& op);
