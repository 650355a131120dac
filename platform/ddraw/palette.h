// An 8-bit DirectDraw palette of 256 entries.
#pragma once

#include "platform/core/com_object.h"
#include "platform/ddraw/device.h"

#include <ddraw.h>
#include <memory>

namespace plat::ddraw {

class Palette final : public ComObject<IDirectDrawPalette> {
public:
    Palette(std::shared_ptr<Device> device, const PALETTEENTRY* entries);

    static Palette* From(IDirectDrawPalette* palette);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, LPVOID* object) override;
    HRESULT STDMETHODCALLTYPE GetEntries(DWORD flags, DWORD start, DWORD count,
                                         LPPALETTEENTRY entries) override;
    HRESULT STDMETHODCALLTYPE SetEntries(DWORD flags, DWORD start, DWORD count,
                                         LPPALETTEENTRY entries) override;

    const PALETTEENTRY* Entries() const { return m_entries; }

private:
    std::shared_ptr<Device> m_device;
    PALETTEENTRY m_entries[256];
};

} // namespace plat::ddraw
