// Device contexts: the screen's, memory DCs and DCs over surface pixels.
#include "platform/core/calls.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/dc_access.h"
#include "platform/win32/window_access.h"

#include <cstring>
#include <new>

namespace plat::gdi {

namespace {

// Makes and ends device contexts. Each creating call goes through NewDc, which gives the DC its
// starting objects and enters it in the registry; the handle is the object's own address. Each
// ending call looks the handle up with FindDc and checks its kind before Destroy, so a DC ends
// only through the call paired with its maker.
Dc* NewDc(DcKind kind) {
    Dc* dc = new (std::nothrow) Dc(kind);
    if (!dc)
        return nullptr;
    dc->brush = StockObject(WHITE_BRUSH);
    // The default bitmap is shared, so its selectedInto stays null and several memory DCs can hold
    // it at once.
    if (kind == DcKind::Memory)
        dc->bitmap = DefaultBitmap();
    return Register(dc);
}

} // namespace

HDC CreateSurfaceDC(PixelBuffer* pixels, const PALETTEENTRY* palette) {
    if (!pixels)
        return nullptr;
    Dc* dc = NewDc(DcKind::Surface);
    if (!dc)
        return nullptr;
    dc->surface = pixels;
    // Copying all 256 entries lets the caller's table go away; without one, indexed stays false
    // and Colours() gives null.
    if (palette) {
        dc->indexed = true;
        std::memcpy(dc->palette.data(), palette, sizeof(PALETTEENTRY) * dc->palette.size());
    }
    return reinterpret_cast<HDC>(dc);
}

bool DeleteSurfaceDC(HDC handle) {
    Dc* dc = FindDc(handle);
    if (!dc || dc->dcKind != DcKind::Surface)
        return false;
    Destroy(dc);
    return true;
}

} // namespace plat::gdi

using plat::gdi::Dc;
using plat::gdi::DcKind;

EXTERN_C HDC WINAPI GetDC(HWND hwnd) {
    if (plat::Enter("GetDC", "%p", static_cast<void*>(hwnd)))
        return nullptr;
    // A null window is accepted and skips the liveness check.
    if (hwnd && !plat::win32::IsLiveWindow(hwnd))
        return nullptr;
    return reinterpret_cast<HDC>(plat::gdi::NewDc(DcKind::Screen));
}

EXTERN_C int WINAPI ReleaseDC(HWND hwnd, HDC handle) {
    if (plat::Enter("ReleaseDC", "%p, %p", static_cast<void*>(hwnd), static_cast<void*>(handle)))
        return 0;
    Dc* dc = plat::gdi::FindDc(handle);
    if (!dc || dc->dcKind != DcKind::Screen)
        return 0;
    plat::gdi::Destroy(dc);
    return 1;
}

EXTERN_C HDC WINAPI CreateCompatibleDC(HDC handle) {
    if (plat::Enter("CreateCompatibleDC", "%p", static_cast<void*>(handle)))
        return nullptr;
    if (handle && !plat::gdi::FindDc(handle))
        return nullptr;
    return reinterpret_cast<HDC>(plat::gdi::NewDc(DcKind::Memory));
}

EXTERN_C BOOL WINAPI DeleteDC(HDC handle) {
    if (plat::Enter("DeleteDC", "%p", static_cast<void*>(handle)))
        return FALSE;
    // DCs from GetDC go back through ReleaseDC, surface DCs through their surface.
    Dc* dc = plat::gdi::FindDc(handle);
    // Unknown handles fail the null test first, so dcKind is read only from a live DC.
    if (!dc || dc->dcKind != DcKind::Memory)
        return FALSE;
    plat::gdi::Destroy(dc);
    return TRUE;
}
