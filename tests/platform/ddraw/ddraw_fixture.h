// What the DirectDraw tests share: a fresh machine, owning interface pointers, a test window
// that records its messages, and surface descriptions.
#pragma once

#include "platform/ddraw/surface_access.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/surface_pixels.h"

#include <ddraw.h>
#include <windows.h>

#include <cstdint>
#include <vector>

// Holds one reference and releases it at the end of the scope.
template <class T> class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : m_p(p) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { Reset(); }
    void Reset() {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }
    T** Out() {
        Reset();
        return &m_p;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    T* Detach() {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }

private:
    T* m_p = nullptr;
};

struct WindowMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class DDrawTest : public PlatformTest {
public:
    static std::vector<WindowMessage>& Messages();

protected:
    void TearDown() override;

    // The primary driver's object (or the driver's with this GUID); null after a test failure.
    IDirectDraw7* NewDirectDraw(GUID* guid = nullptr);
    // A visible pop-up window at (x, y); its messages are recorded in Messages().
    HWND NewWindow(int x = 40, int y = 30, int width = 320, int height = 200);

    // Descriptions with dwSize set: caps only; caps and size; caps, size and pixel format.
    static DDSURFACEDESC2 Desc(DWORD caps);
    static DDSURFACEDESC2 Desc(DWORD caps, DWORD width, DWORD height);
    static DDSURFACEDESC2 Desc(DWORD caps, DWORD width, DWORD height, const DDPIXELFORMAT& format);
    static DDPIXELFORMAT DepthFormat(DWORD bits);

    // An off-screen surface in system memory with the given format (default 5-6-5).
    IDirectDrawSurface7* NewSurface(IDirectDraw7* dd, int width, int height,
                                    DWORD caps = DDSCAPS_SYSTEMMEMORY);
    IDirectDrawSurface7* NewSurface(IDirectDraw7* dd, int width, int height, DWORD caps,
                                    const DDPIXELFORMAT& format);
    // Windowed cooperative level and the primary surface.
    IDirectDrawSurface7* NewPrimary(IDirectDraw7* dd);

private:
    std::vector<HWND> m_windows;
};

// Matches flags and results in failure messages as hexadecimal.
#define EXPECT_HR(expected, actual)                                                                \
    EXPECT_EQ(static_cast<uint32_t>(expected), static_cast<uint32_t>(actual))
#define ASSERT_HR(expected, actual)                                                                \
    ASSERT_EQ(static_cast<uint32_t>(expected), static_cast<uint32_t>(actual))
