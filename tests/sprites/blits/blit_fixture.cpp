// The display fixture and its pixel helpers.
#include "tests/sprites/blits/blit_fixture.h"

#include <cstring>

// A pitch of 0 means width + 5, so a mask 40 wide has rows 45 bytes apart and row 2 starts at byte
// 90. The padding holds the fill too. m_pitch must stay declared before m_bytes, whose size
// depends on it.
TestMask::TestMask(int width, int height, BYTE fill, int pitch)
    : m_width(width), m_height(height), m_pitch(pitch ? pitch : width + 5),
      m_bytes(static_cast<size_t>(m_pitch) * height, fill) {}

// The pointer leads into m_bytes and goes stale if Bytes() is used to resize it. A withheld mask
// still reports its pitch.
void TestMask::GetBits(BYTE** bits, int* pitch) {
    *bits = m_withheld ? nullptr : m_bytes.data();
    *pitch = m_pitch;
}

void PrintTo(const Image& image, std::ostream* out) {
    *out << image.width << " x " << image.height << " image";
}

// For example (0, 0) gives 1, (1, 0) gives 2580 and (0, 1) gives 7920. The remainder is at most
// 0xFFEF, so the result stays within 1 to 0xFFF0.
WORD SourcePixel(int x, int y) {
    return static_cast<WORD>(1 + (x * 2579 + y * 7919) % 0xFFF0);
}

void StartFreshTrace() {
    plat::test::TakeTrace();
    plat::test::StartTrace();
}

size_t Calls(const std::string& op) {
    return plat::test::TraceOf(op).size();
}

// A failed ASSERT here skips the test body, but TearDown still runs, so that must cope with a
// window or display that was never made.
void DisplayTest::SetUp() {
    PlatformTest::SetUp();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "blits";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    window_ = CreateWindowExA(0, "blits", "blits", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    display_.emplace();
    ASSERT_EQ(display_->Create(window_, 640, 480, 640, 480, 16, 1, 0), 1);
    ASSERT_EQ(g_currentDisplay, &*display_);
}

void DisplayTest::TearDown() {
    // Sprites go before the display and the display before its window, the reverse of their
    // creation.
    sprites_.clear();
    display_.reset();
    if (window_)
        DestroyWindow(window_);
    PlatformTest::TearDown();
}

qelSprite* DisplayTest::NewSprite(int width, int height, bool systemMemory, int colorKeyed) {
    auto sprite = std::make_unique<qelSprite>();
    std::string name = "SPRITE" + std::to_string(++names_);
    DWORD caps = DDSCAPS_OFFSCREENPLAIN | (systemMemory ? DDSCAPS_SYSTEMMEMORY : 0);
    // ASSERT needs a function returning void, so a failure is recorded here and the null surface
    // is handled below.
    EXPECT_EQ(sprite->Create(name.c_str(), 0, width, height, caps, colorKeyed, 0), 1);
    if (!sprite->m_surface)
        return nullptr;
    EXPECT_EQ((sprite->m_surface->caps & DDSCAPS_SYSTEMMEMORY) != 0, systemMemory);
    Image image{width, height, std::vector<WORD>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.At(x, y) = SourcePixel(x, y);
    Write(sprite.get(), image);
    sprites_.push_back(std::move(sprite));
    // The list holds pointers, so the returned address stays valid when the list grows.
    return sprites_.back().get();
}

qelSprite* DisplayTest::NewTarget(int width, int height) {
    qelSprite* target = NewSprite(width, height, true);
    if (target)
        Write(target, Image{width, height,
                            std::vector<WORD>(static_cast<size_t>(width) * height, kTargetFill)});
    return target;
}

qelSprite* DisplayTest::NewUnbound() {
    sprites_.push_back(std::make_unique<qelSprite>());
    return sprites_.back().get();
}

namespace {

// Calls visit(row pointer, y) for each row of the locked surface.
template <class Visit> void ForRows(qelSprite* sprite, Visit visit) {
    IDirectDrawSurface7* surface = sprite->m_surface->surface;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    // A failed ASSERT leaves only ForRows; the calling test goes on.
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // Rows are lPitch bytes apart, which may be more than the width times two.
    for (int y = 0; y < sprite->m_surface->height; ++y)
        visit(reinterpret_cast<WORD*>(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch), y);
    surface->Unlock(nullptr);
}

} // namespace

Image DisplayTest::Read(qelSprite* sprite) {
    Image image{sprite->m_surface->width, sprite->m_surface->height, {}};
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    ForRows(sprite, [&](WORD* row, int y) {
        std::memcpy(&image.At(0, y), row, image.width * sizeof(WORD));
    });
    return image;
}

// The surface sets the number of rows but the image sets their length, so both must have the same
// size.
void DisplayTest::Write(qelSprite* sprite, const Image& image) {
    ForRows(sprite, [&](WORD* row, int y) {
        std::memcpy(row, &image.At(0, y), image.width * sizeof(WORD));
    });
}

bool DisplayTest::Unlocked(qelSprite* sprite) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (sprite->m_surface->surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK)
        return false;
    sprite->m_surface->surface->Unlock(nullptr);
    return true;
}
