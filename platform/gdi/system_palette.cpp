// The system palette of the emulated display.
#include "platform/core/calls.h"
#include "platform/core/machine.h"
#include "platform/gdi/gdi_object.h"

#include <cstring>

// Copies a range of the emulated machine's palette to the caller; a null buffer asks for the
// palette's size instead.
EXTERN_C UINT WINAPI GetSystemPaletteEntries(HDC handle, UINT start, UINT count,
                                             LPPALETTEENTRY entries) {
    if (plat::Enter("GetSystemPaletteEntries", "%p, %u, %u", static_cast<void*>(handle), start,
                    count))
        return 0;
    if (!plat::gdi::FindDc(handle))
        return 0;
    const UINT size = 256;
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    // As start is below 256, the subtraction cannot wrap: start 250 with count 10 copies 6
    // entries.
    const UINT n = count < size - start ? count : size - start;
    std::memcpy(entries, plat::machine().systemPalette + start, n * sizeof(PALETTEENTRY));
    return n;
}
