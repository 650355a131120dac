// A window and a 2D display on the emulated machine, with helpers to read surfaces, the cache
// and the call trace; shared by the display and sprite tests.
#pragma once

#include <unistd.h>

#include "display/display.h"
#include "sprites/sprite.h"
#include "sprites/update_list.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/surface_pixels.h"

#include <windows.h>
#include <ddraw.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace display_test {

inline std::vector<SurfaceEntry*> CacheEntries(const qelDisplay& display) {
    std::vector<SurfaceEntry*> entries;
    for (SurfaceEntry* entry = display.m_surfaceList; entry; entry = entry->next)
        entries.push_back(entry);
    return entries;
}

inline std::vector<std::string> CacheNames(const qelDisplay& display) {
    std::vector<std::string> names;
    for (SurfaceEntry* entry : CacheEntries(display))
        names.push_back(entry->name);
    return names;
}

inline std::vector<UpdateRecord> QueuedRecords() {
    std::vector<UpdateRecord> records;
    for (UpdateRecord* record = g_updateList.head; record; record = record->next)
        records.push_back(*record);
    return records;
}

// Runs f(row pointer, pitch in bytes, bytes per pixel, width, height) on the locked surface.
template <class F> bool WithLocked(IDirectDrawSurface7* surface, F f) {
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    if (!surface || surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK)
        return false;
    f(static_cast<uint8_t*>(desc.lpSurface), static_cast<int>(desc.lPitch),
      static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount + 7) / 8, static_cast<int>(desc.dwWidth),
      static_cast<int>(desc.dwHeight));
    surface->Unlock(nullptr);
    return true;
}

// A file of the test's own, removed with this.
struct BitmapFile {
    explicit BitmapFile(std::string p) : path(std::move(p)) {}
    BitmapFile(BitmapFile&& other) noexcept : path(std::exchange(other.path, {})) {}
    BitmapFile(const BitmapFile&) = delete;
    BitmapFile& operator=(const BitmapFile&) = delete;
    ~BitmapFile() {
        if (!path.empty())
            std::remove(path.c_str());
    }
    std::string path;
};

// A 24-bit bottom-up bitmap file; pixels are given top row first.
inline BitmapFile WriteBitmapFile(const std::string& name, int width, int height,
                                  const std::vector<COLORREF>& pixels) {
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t imageBytes = static_cast<uint32_t>(rowBytes * height);
    std::vector<uint8_t> file(54 + imageBytes, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        file[at] = v & 0xFF;
        file[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, imageBytes);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixels[static_cast<size_t>(y * width + x)];
            uint8_t* p = &file[54 + static_cast<size_t>((height - 1 - y) * rowBytes + x * 3)];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    // Unique per process: ctest runs the cases in parallel processes.
    BitmapFile bitmap(::testing::TempDir() + std::to_string(getpid()) + "_" + name);
    FILE* out = std::fopen(bitmap.path.c_str(), "wb");
    if (out) {
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
    }
    return bitmap;
}

// The value after "key=" in a traced argument string, up to the next space.
inline std::string TraceArg(const std::string& args, const std::string& key) {
    const size_t at = args.find(key + "=");
    if (at == std::string::npos)
        return "";
    const size_t start = at + key.size() + 1;
    return args.substr(start, args.find(' ', start) - start);
}

inline std::vector<std::string> TracedArgs(const std::string& op) {
    std::vector<std::string> args;
    for (const auto& entry : plat::test::TraceOf(op))
        args.push_back(entry.args);
    return args;
}

} // namespace display_test

// A fresh machine with one top-level 640 x 480 popup window at (0, 0), whose client area is the
// whole window, and room for the display under test.
class DisplayTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        WNDCLASSA windowClass;
        std::memset(&windowClass, 0, sizeof windowClass);
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "qelDisplayTest";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "qelDisplayTest", "qelDisplayTest",
                                 static_cast<DWORD>(WS_POPUP | WS_VISIBLE), 0, 0, 640, 480, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        display = std::make_unique<qelDisplay>();
    }

    void TearDown() override {
        display.reset();
        ClearUpdateList();
        DestroyWindow(window);
        PlatformTest::TearDown();
    }

    // The screen saver's request by default: 640 x 480 x 16, full screen forced.
    int CreateDisplay(int modeWidth = 640, int modeHeight = 480, int bits = 16,
                      int forceFullScreen = 1, int width = 640, int height = 480) {
        return display->Create(window, modeWidth, modeHeight, width, height, bits, forceFullScreen,
                               0);
    }

    IDirectDrawSurface7* BackSurface() const { return display->m_backBuffer->GetSurface(); }

    HWND window = nullptr;
    std::unique_ptr<qelDisplay> display;
};
