// Palette entries: read, written, and shown again when the screen uses them.
#include "platform/ddraw/palette.h"

#include "platform/core/calls.h"
#include "platform/backend/backend.h"

#include <cstring>

namespace plat::ddraw {

namespace {
// Serves a palette's 256 entries from the object's own table, which is copied in at construction
// and then read or overwritten range by range. GetEntries and SetEntries put every range through
// the same check before touching the table. A write also republishes the screen when the screen's
// colours are this table.
bool RangeValid(DWORD start, DWORD count) {
    // Subtracting instead of adding start and count keeps a huge count from wrapping. With start
    // 250, count 6 passes and 7 fails; start 256 passes only with count 0.
    return start <= 256 && count <= 256 - start;
}
} // namespace

Palette::Palette(const PALETTEENTRY* entries) {
    // The caller must supply the full table, since its whole size is read.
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
    // The screen shows these very entries when its primary surface uses this palette.
    if (CurrentScreenPalette() == m_entries)
        PublishScreen(CurrentScreen(), m_entries);
    return DD_OK;
}

} // namespace plat::ddraw
