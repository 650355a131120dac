// The device types this platform offers and the depth formats each one renders with.
#pragma once

#include "platform/core/machine.h"

#include <d3d.h>

#include <vector>

namespace plat::d3d {

// False for device types that are not offered (the reference and T&L devices among them).
bool DeviceTypeOf(REFCLSID guid, DeviceType& type);
// "HAL", "MMX", "RGB", or "unknown" for the trace.
const char* DeviceTypeName(REFCLSID guid);

// The hardware device offers the machine's formats; the software devices their own.
std::vector<DDPIXELFORMAT> ZBufferFormats(DeviceType type);

} // namespace plat::d3d
