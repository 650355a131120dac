// An 8-bit DirectDraw palette of 256 entries.
#pragma once

#include "platform/core/com_object.h"

#include <ddraw.h>

namespace plat::ddraw {

// Holds a private copy of the colours, which surfaces and the screen then read in place, so a
// change through SetEntries reaches them without another SetPalette.
class Palette final : public ComObject<IDirectDrawPalette> {
public:
    explicit Palette(const PALETTEENTRY* entries);

    static Palette* From(IDirectDrawPalette* palette);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, LPVOID* object) override;
    HRESULT STDMETHODCALLTYPE GetEntries(DWORD flags, DWORD start, DWORD count,
                                         LPPALETTEENTRY entries) override;
    HRESULT STDMETHODCALLTYPE SetEntries(DWORD flags, DWORD start, DWORD count,
                                         LPPALETTEENTRY entries) override;

    // Points into the object and is valid only while the palette lives; a surface keeps a
    // reference for that reason.
    const PALETTEENTRY* Entries() const { return m_entries; }

private:
    PALETTEENTRY m_entries[256];
};

} // namespace plat::ddraw
