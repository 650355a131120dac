// The DirectDraw tests' shared helpers.
#include "tests/platform/ddraw/ddraw_fixture.h"

#include "platform/core/pixels.h"

namespace {

// These helpers create the objects that the DirectDraw tests work on and record what their window
// receives. RecordingProc has no fixture pointer to reach, so it stores messages in a static list
// that Messages() also hands to the tests. The Desc overloads build on one another, each adding
// fields together with their flags, and the surface helpers pass the result to CreateSurface. A
// failed creation is reported as a test failure and the null pointer is still returned.
const char kClassName[] = "ddraw test";

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stored before the default handling, so a message that DefWindowProcA sends in turn lands
    // after the one that caused it.
    DDrawTest::Messages().push_back({message, wParam, lParam});
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

std::vector<WindowMessage>& DDrawTest::Messages() {
    static std::vector<WindowMessage> messages;
    return messages;
}

void DDrawTest::TearDown() {
    for (HWND hwnd : m_windows)
        DestroyWindow(hwnd);
    // Cleared after the windows are gone, because DestroyWindow itself sends messages to
    // RecordingProc.
    Messages().clear();
    PlatformTest::TearDown();
}

IDirectDraw7* DDrawTest::NewDirectDraw(GUID* guid) {
    IDirectDraw7* dd = nullptr;
    HRESULT hr = DirectDrawCreateEx(guid, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr);
    EXPECT_HR(DD_OK, hr);
    return dd;
}

HWND DDrawTest::NewWindow(int x, int y, int width, int height) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc); // fails harmlessly once registered
    HWND hwnd = CreateWindowExA(0, kClassName, kClassName, WS_POPUP | WS_VISIBLE, x, y, width,
                                height, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    m_windows.push_back(hwnd);
    return hwnd;
}

DDSURFACEDESC2 DDrawTest::Desc(DWORD caps) {
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = caps;
    return d;
}

DDSURFACEDESC2 DDrawTest::Desc(DWORD caps, DWORD width, DWORD height) {
    DDSURFACEDESC2 d = Desc(caps);
    d.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = width;
    d.dwHeight = height;
    return d;
}

DDSURFACEDESC2 DDrawTest::Desc(DWORD caps, DWORD width, DWORD height, const DDPIXELFORMAT& format) {
    DDSURFACEDESC2 d = Desc(caps, width, height);
    d.dwFlags |= DDSD_PIXELFORMAT;
    d.ddpfPixelFormat = format;
    return d;
}

DDPIXELFORMAT DDrawTest::DepthFormat(DWORD bits) {
    // Shifting a 32-bit value by 32 is undefined, so that depth has its mask written out; 16 bits
    // gives (1 << 16) - 1 = 0xFFFF.
    return plat::DepthFormat(bits, bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1);
}

IDirectDrawSurface7* DDrawTest::NewSurface(IDirectDraw7* dd, int width, int height, DWORD caps) {
    return NewSurface(dd, width, height, caps, plat::Format565());
}

IDirectDrawSurface7* DDrawTest::NewSurface(IDirectDraw7* dd, int width, int height, DWORD caps,
                                           const DDPIXELFORMAT& format) {
    DDSURFACEDESC2 d = Desc(caps, static_cast<DWORD>(width), static_cast<DWORD>(height), format);
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_HR(DD_OK, dd->CreateSurface(&d, &surface, nullptr));
    return surface;
}

IDirectDrawSurface7* DDrawTest::NewPrimary(IDirectDraw7* dd) {
    // DirectDraw refuses to create surfaces before a cooperative level is set.
    EXPECT_HR(DD_OK, dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL));
    DDSURFACEDESC2 d = Desc(DDSCAPS_PRIMARYSURFACE);
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_HR(DD_OK, dd->CreateSurface(&d, &surface, nullptr));
    return surface;
}
