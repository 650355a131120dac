// qelDisplay: DirectDraw for one window, full screen or windowed, with the primary surface,
// clipper, palette, the back and flip buffers as sprites, the surface cache and presentation.
#pragma once

#include <windows.h>
#include <ddraw.h>

#include "display/surface_cache.h"

class qelSprite;

class qelDisplay {
public:
    qelDisplay();
    ~qelDisplay(); // runs ReleaseAll

    virtual int Create(HWND window, int modeWidth, int modeHeight, int width, int height,
                       int bitsPerPixel, int forceFullScreen, int systemMemory);
    virtual int SetMode();
    virtual int CreateSurfaces();

    void ReleaseAll();
    int ToggleFullscreen();
    void UpdateWindowRect();
    int AttachClipper();
    int AttachSystemPalette();
    void SetClearColor(COLORREF color);
    void SetClearPixel(DWORD pixel);
    DWORD ColorMatch(IDirectDrawSurface7* surface, COLORREF color);

    // The first steps of Create, shared with qelD3DDevice::Create: keeping the arguments, and
    // choosing the cooperative level from the desktop mode.
    void StoreCreateArguments(HWND window, int modeWidth, int modeHeight, int width, int height,
                              int bitsPerPixel, int systemMemory);
    void ChooseCooperativeLevel(int bitsPerPixel, int forceFullScreen);

    // Presentation of the back buffer.
    int Present(int dx, int dy);

    // The surface cache.
    SurfaceEntry* FindOrCreateSurface(const char* name, int fromFile, DWORD caps, int width,
                                      int height, int share);
    SurfaceEntry* NewSurfaceEntry(SurfaceEntry* tail, const char* name, int fromFile, DWORD caps,
                                  int width, int height);
    int LoadSurfaceBitmap(SurfaceEntry* entry, const char* path, DWORD caps);
    HRESULT SetSourceColorKey(IDirectDrawSurface7* surface, DWORD key);
    IDirectDrawSurface7* CreateSurfaceWithCaps(DWORD caps, int width, int height);
    int ReleaseSurface(SurfaceEntry* entry);
    int RestoreSurfaces();

    HWND m_hwnd;                    // window the display draws into
    IDirectDraw7* m_directDraw;     // the DirectDraw object
    IDirectDrawSurface7* m_primary; // primary surface
    SurfaceEntry* m_surfaceList;    // head of the surface cache
    qelSprite* m_backBuffer;        // owned: the "BACKBUFFER" sprite
    qelSprite* m_flipBuffer;        // owned: the "FLIPBUFFER" sprite
    IDirectDrawClipper* m_clipper;  // clipper of the primary surface
    IDirectDrawPalette* m_palette;  // palette of the primary surface, 8 bits only
    DDBLTFX m_bltFx;                // effects of the final blit of Present
    int m_windowedAllowed;          // windowed operation may be used
    DWORD m_coopFlags;              // cooperative-level flags in use: 8, 17 or 81
    int m_modeWidth;                // full-screen mode width; windowed client width
    int m_modeHeight;               // full-screen mode height; windowed client height
    int m_width;                    // back buffer, flip buffer, work surfaces, viewport
    int m_height;
    int m_bitsPerPixel;    // requested colour depth
    RECT m_windowRect;     // client rectangle of m_hwnd in screen coordinates
    RECT m_sourceRect;     // {0, 0, m_width, m_height}
    COLORREF m_clearColor; // background colour
    DWORD m_clearPixel;    // background colour as a back-buffer pixel
    GUID* m_driverGuid;    // driver to create; null: the primary display driver
    int m_redrawAll;       // the next Present clears and redraws every sprite
    int m_systemMemory;    // Create's last argument
};
