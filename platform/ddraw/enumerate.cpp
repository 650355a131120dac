// The machine's DirectDraw drivers: enumeration and creation of their objects.
#include "platform/core/calls.h"
#include "platform/core/machine.h"
#include "platform/ddraw/direct_draw.h"
#include "platform/ddraw/trace_text.h"

#include <new>
#include <string>
#include <vector>

namespace {

// The driver a creation GUID names: null is the primary display driver.
const plat::DriverConfig* FindDriver(const GUID* guid, size_t& index) {
    const std::vector<plat::DriverConfig>& drivers = plat::machine().drivers;
    // On a match the index is left at the driver's position, which the caller uses to choose its
    // video memory. After a miss it equals the list's size and must not be used.
    for (index = 0; index < drivers.size(); ++index) {
        const plat::DriverConfig& d = drivers[index];
        // With null, the first entry marked primary wins. The primary driver can also be named by
        // its own GUID.
        if (guid ? IsEqualGUID(*guid, d.guid) : d.primary)
            return &d;
    }
    return nullptr;
}

} // namespace

EXTERN_C HRESULT WINAPI DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, LPVOID context) {
    if (plat::Enter("DirectDrawEnumerateA", "callback=%p context=%p",
                    reinterpret_cast<void*>(callback), context))
        return DDERR_GENERIC;
    if (!callback)
        return DDERR_INVALIDPARAMS;
    // The callback may change the machine's list (a test may); walk a copy.
    const std::vector<plat::DriverConfig> drivers = plat::machine().drivers;
    for (const plat::DriverConfig& d : drivers) {
        // The callback receives writable pointers, so each driver gets local copies that last only
        // for that one call.
        GUID guid = d.guid;
        std::string description = d.description;
        std::string name = d.name;
        // The primary driver is announced with a null GUID, which FindDriver maps back to it. A
        // zero result ends the walk early, and the enumeration still succeeds.
        if (!callback(d.primary ? nullptr : &guid, description.data(), name.data(), context))
            break;
    }
    return DD_OK;
}

EXTERN_C HRESULT WINAPI DirectDrawCreateEx(GUID FAR* guid, LPVOID* directDraw, REFIID iid,
                                           IUnknown FAR* outer) {
    if (plat::Enter("DirectDrawCreateEx", "guid=%s outer=%p", plat::ddraw::GuidText(guid).c_str(),
                    static_cast<void*>(outer)))
        return DDERR_GENERIC;
    if (!directDraw)
        return DDERR_INVALIDPARAMS;
    *directDraw = nullptr;
    // No interface but IDirectDraw7 can be asked for here, and aggregation is refused.
    if (!IsEqualIID(iid, IID_IDirectDraw7) || outer)
        return DDERR_INVALIDPARAMS;
    size_t index = 0;
    // Points into the machine's own list, so it holds only while that list is unchanged; the
    // DirectDraw constructor copies the configuration.
    const plat::DriverConfig* driver = FindDriver(guid, index);
    if (!driver)
        return DDERR_INVALIDPARAMS;
    // A driver can be listed and still refuse creation; that gives DDERR_GENERIC, unlike an
    // unknown GUID.
    if (!driver->creatable)
        return DDERR_GENERIC;
    IDirectDraw7* object = new (std::nothrow) plat::ddraw::DirectDraw(*driver, index);
    if (!object)
        return DDERR_OUTOFMEMORY;
    *directDraw = object;
    return DD_OK;
}
