// A surface's life, its description, loss and restoration.
#include "platform/ddraw/surface.h"

#include "platform/core/calls.h"
#include "platform/backend/backend.h"
#include "platform/ddraw/blit.h"
#include "platform/ddraw/clipper.h"
#include "platform/ddraw/palette.h"
#include "platform/ddraw/screen_mode.h"
#include "platform/gdi/dc_access.h"

#include <algorithm>
#include <cstring>

namespace plat::ddraw {

// Builds a surface's pixel buffer, enters it in the device's list, and undoes both at destruction.
// Loss is only a flag: the buffer stays, Usable turns pixel operations away, and Restore zeroes
// the pixels before clearing the flag. Changes to a primary surface end in Written, which hands
// the buffer, its colours and any known fill to the screen, so the screen refers to memory this
// object owns.
Surface::Surface(std::shared_ptr<Device> device, const SurfaceRequest& request)
    : m_device(std::move(device)), m_caps(request.caps), m_textureStage(request.textureStage),
      m_videoBytes(request.videoBytes), m_srcKey(request.srcKey), m_destKey(request.destKey) {
    m_pixels.Allocate(request.width, request.height, request.format);
    m_device->surfaces.push_back(this);
    // Only a primary needs to hear of writes; Written returns at once for other surfaces.
    m_memory.HearWrites(IsPrimary());
    if (IsPrimary()) {
        m_device->primary = this;
        Changed();
    }
}

Surface::~Surface() {
    // Lending ends first, while both buffers still exist: a lender copies its pixels back out of
    // this one, and no other surface keeps a pointer here. Pixels this surface has lent are not
    // fetched, as they are about to be discarded.
    Touch(true);
    if (m_dc)
        gdi::DeleteSurfaceDC(m_dc);
    for (Surface* attached : m_attached) {
        // An attached surface may outlive this one through other references, so its back pointer
        // is cleared before ours is released.
        attached->m_attachedTo = nullptr;
        attached->Release();
    }
    if (m_clipper)
        m_clipper->Release();
    if (m_palette)
        m_palette->Release();
    m_device->videoMemory->Release(m_videoBytes);
    std::erase(m_device->surfaces, this);
    if (m_device->primary == this)
        m_device->primary = nullptr;
    // The screen must let go of m_pixels before the buffer is freed.
    if (CurrentScreen() == &m_pixels)
        PublishScreen(nullptr, nullptr);
}

HRESULT Surface::QueryInterface(REFIID riid, LPVOID* object) {
    if (Enter("IDirectDrawSurface7::QueryInterface", "%p", static_cast<void*>(this)))
        return E_NOINTERFACE;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(riid, IID_IDirectDrawSurface7))
        return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IDirectDrawSurface7*>(this);
    return S_OK;
}

HRESULT Surface::GetCaps(LPDDSCAPS2 caps) {
    if (Enter("IDirectDrawSurface7::GetCaps"))
        return DDERR_GENERIC;
    if (!caps)
        return DDERR_INVALIDPARAMS;
    *caps = DDSCAPS2{};
    caps->dwCaps = m_caps;
    return DD_OK;
}

void Surface::FillDesc(DDSURFACEDESC2& desc) const {
    // The clearing below would wipe the caller's dwSize, so it is saved and put back.
    const DWORD size = desc.dwSize;
    desc = DDSURFACEDESC2{};
    desc.dwSize = size;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<DWORD>(m_pixels.width);
    desc.dwHeight = static_cast<DWORD>(m_pixels.height);
    desc.lPitch = m_pixels.pitch;
    desc.ddpfPixelFormat = m_pixels.format;
    desc.ddsCaps.dwCaps = m_caps;
    if (m_caps & DDSCAPS_TEXTURE) {
        desc.dwFlags |= DDSD_TEXTURESTAGE;
        desc.dwTextureStage = m_textureStage;
    }
    if (m_srcKey) {
        desc.dwFlags |= DDSD_CKSRCBLT;
        desc.ddckCKSrcBlt = *m_srcKey;
    }
    if (m_destKey) {
        desc.dwFlags |= DDSD_CKDESTBLT;
        desc.ddckCKDestBlt = *m_destKey;
    }
}

HRESULT Surface::GetSurfaceDesc(LPDDSURFACEDESC2 desc) {
    if (Enter("IDirectDrawSurface7::GetSurfaceDesc"))
        return DDERR_GENERIC;
    // FillDesc overwrites the whole structure, so its size must match exactly.
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    FillDesc(*desc);
    return DD_OK;
}

HRESULT Surface::GetPixelFormat(LPDDPIXELFORMAT format) {
    if (Enter("IDirectDrawSurface7::GetPixelFormat"))
        return DDERR_GENERIC;
    if (!format || format->dwSize != sizeof(DDPIXELFORMAT))
        return DDERR_INVALIDPARAMS;
    *format = m_pixels.format;
    return DD_OK;
}

HRESULT Surface::IsLost() {
    if (Enter("IDirectDrawSurface7::IsLost"))
        return DDERR_SURFACELOST;
    return m_lost ? DDERR_SURFACELOST : DD_OK;
}

HRESULT Surface::Restore() {
    if (Enter("IDirectDrawSurface7::Restore"))
        return DDERR_GENERIC;
    if (!m_lost)
        return DD_OK;
    // A primary surface is the screen: it comes back only in the mode it was made for.
    if (IsPrimary()) {
        const DisplayMode mode = CurrentMode();
        // A 640x480 primary stays lost while the mode is 800x600; m_lost is untouched, so the call
        // can be repeated once the mode is back.
        if (mode.width != m_pixels.width || mode.height != m_pixels.height ||
            !SameFormat(m_pixels.format, CurrentFormat()))
            return DDERR_WRONGMODE;
    }
    SurfaceWrite write(m_memory, true);
    std::fill(write.Pixels().bytes.begin(), write.Pixels().bytes.end(), uint8_t{0});
    m_lost = false;
    return DD_OK;
}

HRESULT Surface::Usable() const {
    // Loss is tested before busy, so a surface both lost and locked reports the loss.
    if (m_lost)
        return DDERR_SURFACELOST;
    if (m_locked || m_dc)
        return DDERR_SURFACEBUSY;
    return DD_OK;
}

// Returns the live table, not a copy; Palette::SetEntries recognises the screen's palette by
// comparing this address.
const PALETTEENTRY* Surface::Colours() const {
    return m_palette ? m_palette->Entries() : machine().systemPalette;
}

// Counts the write, then shows it. LendTo calls Written directly instead, because it must note the
// fill between the two steps.
void Surface::Changed() {
    m_memory.Changed();
    Written();
}

void Surface::Written() {
    if (!IsPrimary())
        return;
    const bool indexed = (m_pixels.format.dwFlags & DDPF_PALETTEINDEXED8) != 0;
    // Formats without a palette pass null colours, and the fill is passed only while it still
    // describes the pixels.
    PublishScreen(&m_pixels, indexed ? Colours() : nullptr,
                  m_memory.FillHolds() ? &m_memory.Fill() : nullptr);
}

// The first match in attachment order wins, and no reference is added for the caller.
Surface* Surface::ZBuffer() const {
    for (Surface* attached : m_attached)
        if (attached->m_caps & DDSCAPS_ZBUFFER)
            return attached;
    return nullptr;
}

} // namespace plat::ddraw
