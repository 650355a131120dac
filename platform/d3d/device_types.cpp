// Device types and their depth formats.
#include "platform/d3d/device_types.h"

#include "platform/core/pixels.h"

namespace plat::d3d {

// Maps the class ids of Direct3D devices to the platform's own types, and from there to trace
// names and depth formats. DeviceTypeOf is the one place that recognises an id, and the name
// lookup goes through it.
bool DeviceTypeOf(REFCLSID guid, DeviceType& type) {
    if (IsEqualGUID(guid, IID_IDirect3DHALDevice))
        type = DeviceType::Hal;
    else if (IsEqualGUID(guid, IID_IDirect3DMMXDevice))
        type = DeviceType::Mmx;
    else if (IsEqualGUID(guid, IID_IDirect3DRGBDevice))
        type = DeviceType::Rgb;
    else
        return false;
    return true;
}

const char* DeviceTypeName(REFCLSID guid) {
    DeviceType type;
    if (!DeviceTypeOf(guid, type))
        return "unknown";
    // DeviceTypeOf leaves type unset when it returns false, so it may be read only from here on.
    switch (type) {
    case DeviceType::Hal:
        return "HAL";
    case DeviceType::Mmx:
        return "MMX";
    default:
        return "RGB";
    }
}

std::vector<DDPIXELFORMAT> ZBufferFormats(DeviceType type) {
    if (type == DeviceType::Hal)
        return machine().zFormats;
    // The software rasterizers keep depth in 16 or 32 bits, without stencil.
    return {DepthFormat(16, 0xFFFF), DepthFormat(32, 0xFFFFFFFF)};
}

} // namespace plat::d3d
