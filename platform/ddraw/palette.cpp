// Palette entries: read, written, and shown again when the screen uses them.
#include "platform/ddraw/palette.h"

#include "platform/core/calls.h"

#include <cstring>

namespace plat::ddraw {

namespace {
bool RangeValid(DWORD start, DWORD count) {
    return start <= 256 && count <= 256 - start;
}
} // namespace

Palette::Palette(std::shared_ptr<Device> device, const PALETTEENTRY* entries)
    : m_device(std::move(device)) {
    std::memcpy(m_entries, entries, sizeof m_entries);
}

Palette* Palette::From(IDirectDrawPalette* palette) {
    return dynamic_cast<Palette*>(palette);
}

HRESULT Palette::QueryInterface(REFIID, LPVOID* object) {
    if (Enter("IDirectDrawPalette::QueryInterface", "%p", static_cast<void*>(this)))
        return E_NOINTERFACE;
    if (object)
        *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT Palette::GetEntries(DWORD flags, DWORD start, DWORD count, LPPALETTEENTRY entries) {
    if (Enter("IDirectDrawPalette::GetEntries", "flags=0x%X start=%u count=%u", flags, start,
              count))
        return DDERR_GENERIC;
    if (flags != 0 || !entries || !RangeValid(start, count))
        return DDERR_INVALIDPARAMS;
    std::memcpy(entries, m_entries + start, count * sizeof(PALETTEENTRY));
    return DD_OK;
}

HRESULT Palette::SetEntries(DWORD flags, DWORD start, DWORD count, LPPALETTEENTRY entries) {
    if (Enter("IDirectDrawPalette::SetEntries", "flags=0x%X start=%u count=%u", flags, start,
              count))
        return DDERR_GENERIC;
    if (flags != 0 || !entries || !RangeValid(start, count))
        return DDERR_INVALIDPARAMS;
    std::memcpy(m_entries + start, entries, count * sizeof(PALETTEENTRY));
    m_device->PaletteChanged(this);
    return DD_OK;
}

} // namespace plat::ddraw
