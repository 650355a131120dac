// SpriteMask: the abstract per-pixel weight mask a sprite may own. The system has no
// implementation; a client installs one in qelSprite::m_mask.
#pragma once

#include <windows.h>

class SpriteMask {
public:
    virtual ~SpriteMask() = default;      // slot 0: the sprite deletes its mask
    virtual int Reserved1() { return 0; } // slot 1: never called by the sprite layer
    // Slot 2: address of the first mask byte and the row pitch in bytes; one byte per pixel of
    // the sprite's surface, 0 transparent, 255 opaque, other values a blend weight.
    virtual void GetBits(BYTE** bits, int* pitch) = 0;
    virtual int Restore() = 0;            // slot 3: result unused
    virtual int Reserved4() { return 0; } // slot 4: never called by the sprite layer
    virtual int HasChanged() = 0;         // slot 5: non-zero when changed since drawn
};
