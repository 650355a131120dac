// What a DirectDraw object shares with the surfaces and palettes it made. They hold it
// through a shared pointer, so it outlives the object when the program releases the object
// first.
#pragma once

#include "platform/core/machine.h"
#include "platform/ddraw/video_memory.h"

#include <memory>
#include <vector>

namespace plat::ddraw {

class Surface;

struct Device {
    DriverConfig driver;
    std::shared_ptr<VideoMemory> videoMemory;
    DWORD coopFlags = 0; // 0 until SetCooperativeLevel
    HWND coopWindow = nullptr;
    Surface* primary = nullptr;
    std::vector<Surface*> surfaces; // every live surface of the object, the primary included

    bool Exclusive() const { return (coopFlags & DDSCL_EXCLUSIVE) != 0; }
    // A mode or cooperative-level change: the primary and every video-memory surface lose
    // their memory.
    void LoseSurfaces();
};

} // namespace plat::ddraw
