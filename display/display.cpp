// qelDisplay: creation, cooperative level and mode, surfaces, clipper, palette, the
// full-screen toggle, the window rectangle and the clear colour.
#include "display/display.h"

#include "display/safe_release.h"
#include "sprites/sprite.h"
#include "sprites/update_list.h"

#include <cstring>
#include <new>

namespace {

// Runs DirectDraw for one window, from the choice of cooperative level to the release of what it
// made. Create keeps its arguments, makes the DirectDraw object and picks the flags; SetMode then
// turns m_coopFlags into a window style, a display mode and a new set of surfaces.
// ToggleFullscreen changes those flags and runs SetMode again, so SetMode has to replace what an
// earlier call left behind. Present later reads the window rectangle, source rectangle and blit
// effects prepared here.
const DWORD kWindowedCoopFlags = DDSCL_NORMAL;
const DWORD kFullScreenCoopFlags = DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE;
const DWORD kModeXCoopFlags = DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX;
const LONG kFullScreenStyle = static_cast<LONG>(WS_POPUP);
const LONG kWindowedStyle =
    static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);

// Constructs the buffer sprite if needed and binds it to its shared cache entry.
int BindBuffer(qelSprite*& sprite, const char* name, int width, int height, DWORD caps) {
    if (!sprite)
        sprite = new (std::nothrow) qelSprite;
    return sprite && sprite->Create(name, 0, width, height, caps, 0, 1);
}

} // namespace

qelDisplay::qelDisplay()
    : m_hwnd(nullptr), m_directDraw(nullptr), m_primary(nullptr), m_surfaceList(nullptr),
      m_backBuffer(nullptr), m_flipBuffer(nullptr), m_clipper(nullptr), m_palette(nullptr),
      m_bltFx(), m_windowedAllowed(1), m_coopFlags(kWindowedCoopFlags), m_modeWidth(0),
      m_modeHeight(0), m_width(640), m_height(480), m_bitsPerPixel(16), m_windowRect(),
      m_sourceRect(), m_clearColor(0), m_clearPixel(0), m_driverGuid(nullptr), m_redrawAll(0),
      m_systemMemory(0) {
    m_bltFx.dwSize = sizeof(DDBLTFX);
    m_bltFx.dwDDFX = DDBLTFX_NOTEARING;
}

qelDisplay::~qelDisplay() {
    ReleaseAll();
}

int qelDisplay::Create(HWND window, int modeWidth, int modeHeight, int width, int height,
                       int bitsPerPixel, int forceFullScreen, int systemMemory) {
    if (m_directDraw)
        ReleaseAll();

    StoreCreateArguments(window, modeWidth, modeHeight, width, height, bitsPerPixel, systemMemory);

    if (DirectDrawCreateEx(m_driverGuid, reinterpret_cast<LPVOID*>(&m_directDraw), IID_IDirectDraw7,
                           nullptr) != DD_OK) {
        m_directDraw = nullptr;
        return 0;
    }

    // Needs the DirectDraw object and the stored mode width, and must come before SetMode, which
    // acts on the flags.
    ChooseCooperativeLevel(bitsPerPixel, forceFullScreen);

    return SetMode() ? 1 : 0;
}

void qelDisplay::StoreCreateArguments(HWND window, int modeWidth, int modeHeight, int width,
                                      int height, int bitsPerPixel, int systemMemory) {
    m_hwnd = window;
    m_modeWidth = modeWidth;
    m_modeHeight = modeHeight;
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bitsPerPixel;
    m_systemMemory = systemMemory;
    m_sourceRect = {0, 0, width, height};
}

void qelDisplay::ChooseCooperativeLevel(int bitsPerPixel, int forceFullScreen) {
    DDSURFACEDESC2 desktop;
    std::memset(&desktop, 0, sizeof desktop);
    desktop.dwSize = sizeof desktop;
    desktop.dwFlags = DDSD_PIXELFORMAT;
    m_directDraw->GetDisplayMode(&desktop);

    // The window can only show the requested depth if the desktop already runs at it.
    if (static_cast<DWORD>(bitsPerPixel) != desktop.ddpfPixelFormat.dwRGBBitCount) {
        // ToggleFullscreen reads this and then leaves the mode alone: 16 bits requested on a
        // 32-bit desktop rules out the window.
        m_windowedAllowed = 0;
        m_coopFlags = kFullScreenCoopFlags;
    }
    if (bitsPerPixel == 8 && !(desktop.ddpfPixelFormat.dwFlags & DDPF_PALETTEINDEXED8)) {
        m_windowedAllowed = 0;
        m_coopFlags = kFullScreenCoopFlags;
    }
    // Decides only the starting mode; m_windowedAllowed is untouched, so a later toggle can still
    // reach the window.
    if (forceFullScreen)
        m_coopFlags = kFullScreenCoopFlags;
    // Comes last because it tests the flags chosen above: a 320-wide exclusive mode goes from 17
    // to 81, a 640-wide one stays at 17.
    if (m_modeWidth <= 320 && (m_coopFlags & DDSCL_EXCLUSIVE))
        m_coopFlags = kModeXCoopFlags;
}

int qelDisplay::SetMode() {
    if (!m_directDraw)
        return 0;
    // Both belong to the old primary surface. SetMode makes a palette again only at 8 bits, so at
    // other depths m_palette stays null.
    SafeRelease(m_clipper);
    SafeRelease(m_palette);

    const bool fullScreen = (m_coopFlags & DDSCL_EXCLUSIVE) != 0;
    if (fullScreen && SetWindowLongA(m_hwnd, GWL_STYLE, kFullScreenStyle) == 0)
        return 0;
    if (m_directDraw->SetCooperativeLevel(m_hwnd, m_coopFlags) != DD_OK)
        return 0;

    if (fullScreen) {
        if (m_directDraw->SetDisplayMode(m_modeWidth, m_modeHeight, m_bitsPerPixel, 0, 0) != DD_OK)
            return 0;
    } else {
        if (SetWindowLongA(m_hwnd, GWL_STYLE, kWindowedStyle) == 0)
            return 0;
        // The window keeps its place and gets the mode's size as its client area.
        RECT frame = {0, 0, m_modeWidth, m_modeHeight};
        AdjustWindowRect(&frame, GetWindowLongA(m_hwnd, GWL_STYLE), GetMenu(m_hwnd) != nullptr);
        // AdjustWindowRect moves the left and top edges below zero, hence the differences: with
        // 3-pixel borders and a 19-pixel caption, 640 x 480 becomes {-3, -22, 643, 483}, a window
        // of 646 x 505. SWP_FRAMECHANGED makes the new style take effect.
        SetWindowPos(m_hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        // Takes the window out of the topmost group, where full-screen mode may have left it;
        // SWP_NOZORDER would cancel that.
        SetWindowPos(m_hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    }

    if (!CreateSurfaces())
        return 0;
    UpdateWindowRect();

    if (m_bitsPerPixel == 8) {
        // The stored pixel is a palette index and stays as it is.
        if (!AttachSystemPalette())
            return 0;
        SetClearPixel(m_clearPixel);
    } else {
        // The same colour can need another pixel value in the new format: white is 0xFFFF in 5-6-5
        // but 0x7FFF in 5-5-5.
        SetClearColor(m_clearColor);
    }
    return 1;
}

int qelDisplay::CreateSurfaces() {
    if (!m_directDraw)
        return 0;
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    // No size or format is given: the primary surface takes both from the current display mode, so
    // SetMode switches the mode first.
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;

    SafeRelease(m_primary);
    if (m_directDraw->CreateSurface(&desc, &m_primary, nullptr) != DD_OK) {
        m_primary = nullptr;
        return 0;
    }

    InitSpriteSystem(this);
    if (!BindBuffer(m_backBuffer, "BACKBUFFER", m_width, m_height, 0))
        return 0;
    if (!BindBuffer(m_flipBuffer, "FLIPBUFFER", m_width, m_height, 0))
        return 0;
    return AttachClipper();
}

void qelDisplay::ReleaseAll() {
    SafeRelease(m_clipper);
    SafeRelease(m_palette);

    // The sprites drop their own entries, so they go before the cache.
    delete m_backBuffer;
    m_backBuffer = nullptr;
    delete m_flipBuffer;
    m_flipBuffer = nullptr;
    delete g_alphaDestSprite;
    g_alphaDestSprite = nullptr;
    delete g_alphaSrcSprite;
    g_alphaSrcSprite = nullptr;

    // The erase records those destructions queued name sprites and targets that are gone.
    ClearUpdateList();

    // Frees what is left whatever its reference count, reading the next link before the entry is
    // deleted.
    while (m_surfaceList) {
        SurfaceEntry* entry = m_surfaceList;
        m_surfaceList = entry->next;
        FreeSurfaceEntry(entry);
    }

    // The primary goes before the DirectDraw object that made it. The released pointers end null,
    // so the destructor can run this again after an explicit call.
    SafeRelease(m_primary);
    SafeRelease(m_directDraw);

    // Sprites must not reach a display that has nothing left, nor one that is destroyed.
    if (g_currentDisplay == this)
        g_currentDisplay = nullptr;
}

int qelDisplay::ToggleFullscreen() {
    if (!m_directDraw)
        return 0;
    // Without windowed operation the mode stays as it is, and the call still succeeds after asking
    // for a full redraw.
    if (m_windowedAllowed) {
        if (m_coopFlags & DDSCL_FULLSCREEN) {
            // Runs before the flags change, so a failure here leaves them saying full screen.
            if (m_directDraw->RestoreDisplayMode() != DD_OK)
                return 0;
            m_coopFlags = kWindowedCoopFlags;
        } else {
            m_coopFlags = kFullScreenCoopFlags;
        }
        if (!SetMode())
            return 0;
        if (!RestoreSurfaces())
            return 0;
    }
    m_redrawAll = 1;
    return 1;
}

void qelDisplay::UpdateWindowRect() {
    if (!m_hwnd)
        return;
    RECT client;
    if (!GetClientRect(m_hwnd, &client))
        return;
    POINT topLeft = {client.left, client.top};
    POINT bottomRight = {client.right, client.bottom};
    ClientToScreen(m_hwnd, &topLeft);
    ClientToScreen(m_hwnd, &bottomRight);
    // A 640 x 480 client area at screen position (100, 120) gives {100, 120, 740, 600}.
    m_windowRect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

int qelDisplay::AttachClipper() {
    if (!m_directDraw || !m_primary)
        return 0;
    SafeRelease(m_clipper);
    if (m_directDraw->CreateClipper(0, &m_clipper, nullptr) != DD_OK) {
        m_clipper = nullptr;
        return 0;
    }
    // Tying the clipper to the window limits blits on the primary to the window's visible part, so
    // overlapping windows are not painted over.
    if (m_clipper->SetHWnd(0, m_hwnd) != DD_OK)
        return 0;
    return m_primary->SetClipper(m_clipper) == DD_OK ? 1 : 0;
}

int qelDisplay::AttachSystemPalette() {
    if (!m_directDraw || !m_primary)
        return 0;
    PALETTEENTRY entries[256];
    std::memset(entries, 0, sizeof entries);
    HDC screen = GetDC(nullptr);
    if (screen) {
        GetSystemPaletteEntries(screen, 0, 256, entries);
        ReleaseDC(nullptr, screen);
    }

    SafeRelease(m_palette);
    if (m_directDraw->CreatePalette(DDPCAPS_8BIT, entries, &m_palette, nullptr) != DD_OK) {
        m_palette = nullptr;
        return 0;
    }
    return m_primary->SetPalette(m_palette) == DD_OK ? 1 : 0;
}

// Keeps the colour beside its pixel so that SetMode can convert it again. Without a back buffer
// the pixel is CLR_INVALID until then.
void qelDisplay::SetClearColor(COLORREF color) {
    m_clearColor = color;
    SetClearPixel(ColorMatch(m_backBuffer ? m_backBuffer->GetSurface() : nullptr, color));
}

// Keeps the blit's fill colour equal to m_clearPixel. m_clearColor is not touched, so at depths
// other than 8 bits a pixel set here lasts only until the next SetMode or SetClearColor.
void qelDisplay::SetClearPixel(DWORD pixel) {
    m_clearPixel = pixel;
    m_bltFx.dwFillColor = pixel;
}

// Returns the raw value the surface stores for a colour, or CLR_INVALID when it cannot be read. On
// a 5-6-5 surface pure red, COLORREF 0x000000FF, comes back as 0xF800.
DWORD qelDisplay::ColorMatch(IDirectDrawSurface7* surface, COLORREF color) {
    if (color == CLR_INVALID || !surface)
        return CLR_INVALID;

    // GDI writes the colour into pixel (0, 0); the pixel is read back raw and then restored.
    HDC dc;
    COLORREF saved = CLR_INVALID;
    const bool probed = surface->GetDC(&dc) == DD_OK;
    if (probed) {
        saved = GetPixel(dc, 0, 0);
        SetPixel(dc, 0, 0, color);
        // The DC has to go before Lock, which fails while one is held.
        surface->ReleaseDC(dc);
    }

    DWORD result = CLR_INVALID;
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    if (surface->Lock(nullptr, &desc, 0, nullptr) == DD_OK) {
        const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
        if (desc.lpSurface) {
            // Only the bytes of pixel (0, 0) are read: the low bits of the first word.
            DWORD word = 0;
            std::memcpy(&word, desc.lpSurface, bits >= 32 ? 4 : (bits + 7) / 8);
            // A shift by 32 would be undefined, so 32-bit pixels skip the mask; at 16 bits the
            // mask is 0xFFFF.
            result = bits >= 32 ? word : word & ((1u << bits) - 1);
        }
        surface->Unlock(nullptr);
    }

    if (probed && surface->GetDC(&dc) == DD_OK) {
        SetPixel(dc, 0, 0, saved);
        surface->ReleaseDC(dc);
    }
    return result;
}
