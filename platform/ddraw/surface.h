// A DirectDraw surface: pixel memory with its caps, lock and DC state, colour keys, clipper,
// palette and attached surfaces.
#pragma once

#include "platform/core/com_object.h"
#include "platform/core/pixels.h"
#include "platform/core/surface_write.h"
#include "platform/ddraw/device.h"

#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

namespace plat::ddraw {

class Clipper;
class Palette;

// How CreateSurface decided to make a surface.
struct SurfaceRequest {
    DWORD caps = 0; // the caps the surface really has, memory placement included
    int width = 0;
    int height = 0;
    DDPIXELFORMAT format{};
    DWORD textureStage = 0;
    size_t videoBytes = 0; // reserved in the device's video memory
    std::optional<DDCOLORKEY> srcKey;
    std::optional<DDCOLORKEY> destKey;
};

class Surface final : public ComObject<IDirectDrawSurface7>, private SurfaceOwner {
public:
    Surface(std::shared_ptr<Device> device, const SurfaceRequest& request);
    ~Surface() override;

    // Our surface behind an interface pointer; null for null or a foreign object. Surface is
    // final, so the exact type test decides, and it costs far less than a dynamic_cast: draws
    // and blits ask several times each.
    static Surface* From(IDirectDrawSurface7* surface) {
        return surface && typeid(*surface) == typeid(Surface) ? static_cast<Surface*>(surface)
                                                              : nullptr;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, LPVOID* object) override;
    HRESULT STDMETHODCALLTYPE AddAttachedSurface(LPDIRECTDRAWSURFACE7 surface) override;
    HRESULT STDMETHODCALLTYPE Blt(LPRECT destRect, LPDIRECTDRAWSURFACE7 source, LPRECT srcRect,
                                  DWORD flags, LPDDBLTFX fx) override;
    HRESULT STDMETHODCALLTYPE BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE7 source, LPRECT srcRect,
                                      DWORD trans) override;
    HRESULT STDMETHODCALLTYPE GetAttachedSurface(LPDDSCAPS2 caps,
                                                 LPDIRECTDRAWSURFACE7* surface) override;
    HRESULT STDMETHODCALLTYPE GetCaps(LPDDSCAPS2 caps) override;
    HRESULT STDMETHODCALLTYPE GetClipper(LPDIRECTDRAWCLIPPER* clipper) override;
    HRESULT STDMETHODCALLTYPE GetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT STDMETHODCALLTYPE GetDC(HDC* dc) override;
    HRESULT STDMETHODCALLTYPE GetPalette(LPDIRECTDRAWPALETTE* palette) override;
    HRESULT STDMETHODCALLTYPE GetPixelFormat(LPDDPIXELFORMAT format) override;
    HRESULT STDMETHODCALLTYPE GetSurfaceDesc(LPDDSURFACEDESC2 desc) override;
    HRESULT STDMETHODCALLTYPE IsLost() override;
    HRESULT STDMETHODCALLTYPE Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags,
                                   HANDLE event) override;
    HRESULT STDMETHODCALLTYPE ReleaseDC(HDC dc) override;
    HRESULT STDMETHODCALLTYPE Restore() override;
    HRESULT STDMETHODCALLTYPE SetClipper(LPDIRECTDRAWCLIPPER clipper) override;
    HRESULT STDMETHODCALLTYPE SetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT STDMETHODCALLTYPE SetPalette(LPDIRECTDRAWPALETTE palette) override;
    HRESULT STDMETHODCALLTYPE Unlock(LPRECT rect) override;

    PixelBuffer& Pixels() { return m_pixels; }
    DWORD Caps() const { return m_caps; }
    bool Lost() const { return m_lost; }
    void Lose() { m_lost = true; }
    bool IsPrimary() const { return (m_caps & DDSCAPS_PRIMARYSURFACE) != 0; }
    bool InVideoMemory() const { return (m_caps & DDSCAPS_VIDEOMEMORY) != 0; }
    Clipper* AttachedClipper() const { return m_clipper; }
    const std::optional<DDCOLORKEY>& SourceKey() const { return m_srcKey; }
    const std::optional<DDCOLORKEY>& DestKey() const { return m_destKey; }
    Surface* ZBuffer() const;
    // The result that stops a pixel operation on this surface: lost or busy; DD_OK when free.
    HRESULT Usable() const;
    // The pixels changed without a SurfaceWrite (or the palette that shows them did): a
    // primary surface is shown again.
    void Changed();
    // The pixels with their write count and what is known of them; every write outside the
    // surface's own calls goes through it.
    SurfaceMemory& Memory() { return m_memory; }

    // A copy of a whole surface onto the whole primary surface hands the source's memory over
    // instead: the primary holds the source's pixels, and the source takes them back (a copy)
    // only when either is next touched. Most frames first overwrite the source completely and
    // never need the copy (see surface_lend.cpp).
    //
    // Lends this surface's pixels to primary when the copy of all of them onto all of it may be
    // done that way, and reports the primary's change as Changed does; false when it may not,
    // and nothing changed.
    bool LendTo(Surface& primary);
    // Before the pixels are read or written: they are this surface's own again, and no surface
    // lends this one its pixels any more. whole: every pixel is about to be overwritten, so
    // lent ones need not come back.
    void Touch(bool whole = false);

private:
    void BeforeUse(bool whole) override { Touch(whole); }
    void Written() override;

    // The 256 colours that go with the pixels at 8 bits: the palette's, else the system's.
    const PALETTEENTRY* Colours() const;
    // The copy shared by Blt and BltFast once the rectangles are checked.
    HRESULT CopyFrom(const RECT& destRect, const RECT& clip, Surface& src, const RECT& srcRect,
                     bool sourceKey, bool destKey);
    void FillDesc(DDSURFACEDESC2& desc) const;

    std::shared_ptr<Device> m_device;
    PixelBuffer m_pixels;
    DWORD m_caps;
    DWORD m_textureStage;
    size_t m_videoBytes;
    SurfaceMemory m_memory{m_pixels, this}; // open while m_locked or m_dc
    bool m_lost = false;
    bool m_locked = false;
    HDC m_dc = nullptr;
    std::optional<DDCOLORKEY> m_srcKey;
    std::optional<DDCOLORKEY> m_destKey;
    Clipper* m_clipper = nullptr;     // one reference held
    Palette* m_palette = nullptr;     // one reference held
    std::vector<Surface*> m_attached; // one reference each
    Surface* m_attachedTo = nullptr;  // the surface this one is attached to, if any
    Surface* m_lentTo = nullptr;      // the primary surface holding this one's pixels
    Surface* m_holdsFor = nullptr;    // the surface whose pixels this primary holds
};

} // namespace plat::ddraw
