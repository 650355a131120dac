// Runs the platform operations whose exact results the system depends on (the generator, GDI's
// colour conversions on 16-bit surfaces, colour fills, colour keys, record checks, Direct3D's
// clear colour and empty draws) and writes one "what result" line each to the file named by the
// command line. Run on our platform and on the real one, the two files are compared line by line.
#include <windows.h>
#include <ddraw.h>
#include <d3d.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Line writes through this shared stream, so WinMain opens it before the first probe and closes it
// after the last.
FILE* g_out = nullptr;

struct Format {
    const char* name;
    DWORD red, green, blue;
};
const Format kFormats[] = {{"565", 0xF800, 0x07E0, 0x001F}, {"555", 0x7C00, 0x03E0, 0x001F}};

// Some values sit on either side of a rounding step: with three low bits dropped, 7 becomes 0 and
// 8 becomes 1; with two dropped, as for 6-bit green, 3 becomes 0 and 4 becomes 1. COLORREF keeps
// red in the low byte, so RGB(0x12, 0x34, 0x56) prints as 563412.
const COLORREF kColours[] = {RGB(0, 0, 0),          RGB(255, 255, 255),    RGB(7, 3, 7),
                             RGB(8, 4, 8),          RGB(0x12, 0x34, 0x56), RGB(0x84, 0x82, 0x86),
                             RGB(0xFC, 0x02, 0x81), RGB(0xF8, 0xFC, 0xF8), RGB(0x00, 0x00, 0x22)};
const WORD kPixels[] = {0x0000, 0xFFFF, 0x0841, 0x1234, 0xF800, 0x07E0, 0x001F, 0x8410, 0x7BEF};
// Must cover both arrays above, nine entries each, and the two eight-pixel halves ProbeBlits draws
// into. More than 16 entries in kPixels would overrun the row buffer in ProbeGdi.
const int kWidth = 16;

void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(g_out, format, args);
    va_end(args);
    std::fputc('\n', g_out);
}

// A result as the 32-bit value it is on both platforms, whatever the width of long.
unsigned long Hex(HRESULT result) {
    // Failure codes are negative, so widening one straight to a 64-bit long would print 0x80070057
    // as 0xffffffff80070057. Going through DWORD cuts off the sign extension.
    return static_cast<DWORD>(result);
}

// Suits plain records with a dwSize member, which DirectDraw reads to tell which version of a
// record it was handed.
template <class Record> Record Zeroed() {
    Record record;
    std::memset(&record, 0, sizeof record);
    record.dwSize = sizeof record;
    return record;
}

// Makes a one-row, 16-bit surface and logs the result whether or not it succeeded. The caller owns
// the returned reference and must release it; null means creation failed.
IDirectDrawSurface7* CreateSurface(IDirectDraw7* directDraw, const Format& format, DWORD caps) {
    DDSURFACEDESC2 desc = Zeroed<DDSURFACEDESC2>();
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = kWidth;
    desc.dwHeight = 1;
    desc.ddsCaps.dwCaps = caps;
    desc.ddpfPixelFormat.dwSize = sizeof desc.ddpfPixelFormat;
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = 16;
    desc.ddpfPixelFormat.dwRBitMask = format.red;
    desc.ddpfPixelFormat.dwGBitMask = format.green;
    desc.ddpfPixelFormat.dwBBitMask = format.blue;
    IDirectDrawSurface7* surface = nullptr;
    HRESULT result = directDraw->CreateSurface(&desc, &surface, nullptr);
    Line("%s CreateSurface(caps %#lx) %#lx", format.name, static_cast<unsigned long>(caps),
         Hex(result));
    return result == DD_OK ? surface : nullptr;
}

// The surface's one row as raw pixels, or null when it cannot be locked.
bool ReadRow(IDirectDrawSurface7* surface, WORD* row) {
    DDSURFACEDESC2 desc = Zeroed<DDSURFACEDESC2>();
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK)
        return false;
    // With a height of one there is no second row to step to, so lPitch plays no part. The
    // caller's buffer must hold kWidth pixels.
    std::memcpy(row, desc.lpSurface, kWidth * sizeof(WORD));
    surface->Unlock(nullptr);
    return true;
}

bool WriteRow(IDirectDrawSurface7* surface, const WORD* row) {
    DDSURFACEDESC2 desc = Zeroed<DDSURFACEDESC2>();
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK)
        return false;
    std::memcpy(desc.lpSurface, row, kWidth * sizeof(WORD));
    surface->Unlock(nullptr);
    return true;
}

// Needs a count of at most kWidth and a surface whose DC has been released, since it locks the
// surface. A failed lock still yields one line, so the output keeps its line count.
void PrintRow(const std::string& what, IDirectDrawSurface7* surface, int count) {
    WORD row[kWidth] = {};
    if (!ReadRow(surface, row)) {
        Line("%s: no lock", what.c_str());
        return;
    }
    char text[kWidth * 5 + 1] = "";
    // A pixel takes five characters, a space and four hex digits. The size of 6 leaves room for
    // the terminator, which the next pixel's space overwrites.
    for (int i = 0; i < count; ++i)
        std::snprintf(text + 5 * i, 6, " %04x", row[i]);
    Line("%s:%s", what.c_str(), text);
}

void ProbeGenerator() {
    for (unsigned seed : {1u, 0x12345678u}) {
        srand(seed);
        // Declarators are evaluated left to right, so a, b and c are the first three numbers in
        // order. Calls placed directly in Line's arguments would have no fixed order.
        int a = rand(), b = rand(), c = rand();
        Line("srand(%#x) rand %d %d %d", seed, a, b, c);
    }
}

// SetPixel's colour to pixel and back, GetPixel's pixel to colour.
void ProbeGdi(IDirectDrawSurface7* surface, const Format& format) {
    HDC dc;
    if (surface->GetDC(&dc) != DD_OK) {
        Line("%s GetDC failed", format.name);
        return;
    }
    for (int i = 0; i < int(sizeof kColours / sizeof *kColours); ++i) {
        COLORREF shown = SetPixel(dc, i, 0, kColours[i]);
        Line("%s SetPixel(%06lx) returns %06lx", format.name,
             static_cast<unsigned long>(kColours[i]), static_cast<unsigned long>(shown));
    }
    // GetDC keeps the surface locked until the DC is released, so this must come before PrintRow's
    // own lock.
    surface->ReleaseDC(dc);
    PrintRow(std::string(format.name) + " SetPixel pixels", surface,
             sizeof kColours / sizeof *kColours);

    // Pixels after the nine test values stay zero. ProbeBlits later draws over this same row, so
    // its results depend on this step having run first.
    WORD row[kWidth] = {};
    std::memcpy(row, kPixels, sizeof kPixels);
    if (!WriteRow(surface, row) || surface->GetDC(&dc) != DD_OK)
        return;
    for (int i = 0; i < int(sizeof kPixels / sizeof *kPixels); ++i)
        Line("%s GetPixel(%04x) %06lx", format.name, kPixels[i],
             static_cast<unsigned long>(GetPixel(dc, i, 0)));
    surface->ReleaseDC(dc);
}

// Expects the row ProbeGdi left. The fill's right edge is exclusive, so pixels 2 to 4 become 1234
// while 1 (ffff) and 5 (07e0) should stay, giving 0000 ffff 1234 1234 1234 07e0 001f 8410.
void ProbeBlits(IDirectDraw7* directDraw, IDirectDrawSurface7* dest, const Format& format) {
    const std::string name = format.name;
    DDBLTFX fx = Zeroed<DDBLTFX>();
    fx.dwFillColor = 0x1234;
    RECT fill = {2, 0, 5, 1};
    Line("%s Blt(COLORFILL) %#lx", format.name,
         Hex(dest->Blt(&fill, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx)));
    PrintRow(name + " after fill", dest, 8);

    IDirectDrawSurface7* source = CreateSurface(directDraw, format, DDSCAPS_SYSTEMMEMORY);
    if (!source)
        return;
    const WORD pattern[kWidth] = {0x1111, 0x2222, 0x1111, 0x3333, 0x4444, 0x1111, 0x5555, 0x6666};
    WriteRow(source, pattern);
    // Low and high ends are equal, so just 0x1111 is transparent. Source pixels 0, 2 and 5 are
    // skipped, and the first half becomes 0000 2222 1234 3333 4444 07e0 5555 6666.
    DDCOLORKEY key = {0x1111, 0x1111};
    Line("%s SetColorKey %#lx", format.name, Hex(source->SetColorKey(DDCKEY_SRCBLT, &key)));
    RECT all = {0, 0, 8, 1};
    Line("%s BltFast(SRCCOLORKEY) %#lx", format.name,
         Hex(dest->BltFast(0, 0, source, &all, DDBLTFAST_SRCCOLORKEY)));
    PrintRow(name + " after keyed BltFast", dest, 8);
    // The second half still holds 7bef followed by zeros, so the keyed Blt should give 7bef 2222
    // 0000 3333 4444 0000 5555 6666 there.
    RECT to = {8, 0, 16, 1};
    Line("%s Blt(KEYSRC) %#lx", format.name,
         Hex(dest->Blt(&to, source, &all, DDBLT_KEYSRC | DDBLT_WAIT, nullptr)));
    PrintRow(name + " after keyed Blt", dest, 16);

    // Built by hand because Zeroed would fill in dwSize, and the zero size is what this call
    // tests.
    DDSURFACEDESC2 wrong;
    std::memset(&wrong, 0, sizeof wrong);
    Line("%s GetSurfaceDesc(dwSize 0) %#lx", format.name, Hex(dest->GetSurfaceDesc(&wrong)));
    source->Release();
}

// The pixel Direct3D's Clear writes for a few colours on a 16-bit target, and the draw of a
// frame without geometry, which the system issues for every rocket.
void ProbeDevice(IDirectDraw7* directDraw, const Format& format) {
    IDirect3D7* direct3D = nullptr;
    if (directDraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<LPVOID*>(&direct3D)) != DD_OK) {
        Line("QueryInterface(IID_IDirect3D7) failed");
        return;
    }
    IDirectDrawSurface7* target = CreateSurface(
        directDraw, format, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY);
    IDirect3DDevice7* device = nullptr;
    if (target && direct3D->CreateDevice(IID_IDirect3DHALDevice, target, &device) == D3D_OK) {
        // D3DCOLOR has red above green above blue, the reverse of COLORREF: 0x000022 is blue 34,
        // which is 4 in five bits once the low three are dropped.
        const D3DCOLOR colours[] = {0x000022, 0x070707, 0x080808, 0x848286, 0xFC0281, 0xFFFFFF};
        for (D3DCOLOR colour : colours) {
            // A count of zero with no rectangles clears the whole target, so reading back one
            // pixel is enough.
            device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
            char what[64];
            std::snprintf(what, sizeof what, "%s Clear(%06lx)", format.name,
                          static_cast<unsigned long>(colour));
            PrintRow(what, target, 1);
        }
        Line("%s BeginScene %#lx", format.name, Hex(device->BeginScene()));
        Line("%s DrawPrimitive(0 vertices) %#lx", format.name,
             Hex(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
                                       nullptr, 0, 0)));
        Line("%s EndScene %#lx", format.name, Hex(device->EndScene()));
        // The device goes before the target it renders to; the target and direct3D are released
        // below on both branches.
        device->Release();
    } else {
        Line("%s CreateDevice(HAL) failed", format.name);
    }
    if (target)
        target->Release();
    direct3D->Release();
}

} // namespace

// The whole argument string is taken as the file name. Exit status 2 means the file could not be
// opened; 0 says nothing about the probes' results, which are in the file.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    g_out = std::fopen(commandLine, "w");
    if (!g_out)
        return 2;
    ProbeGenerator();

    IDirectDraw7* directDraw = nullptr;
    HRESULT created = DirectDrawCreateEx(nullptr, reinterpret_cast<LPVOID*>(&directDraw),
                                         IID_IDirectDraw7, nullptr);
    Line("DirectDrawCreateEx %#lx", Hex(created));
    if (created == DD_OK) {
        // The cooperative level has to be set before any surface is created. DDSCL_NORMAL accepts
        // a null window.
        Line("SetCooperativeLevel(NORMAL) %#lx",
             Hex(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL)));
        for (const Format& format : kFormats) {
            if (IDirectDrawSurface7* surface =
                    CreateSurface(directDraw, format, DDSCAPS_SYSTEMMEMORY)) {
                ProbeGdi(surface, format);
                ProbeBlits(directDraw, surface, format);
                surface->Release();
            }
            // Creates its own target, so it runs even when the system-memory surface could not be
            // made.
            ProbeDevice(directDraw, format);
        }
        directDraw->Release();
    }
    std::fclose(g_out);
    return 0;
}
