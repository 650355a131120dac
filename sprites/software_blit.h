// The frame of the software blits: video-memory operands staged through the work sprites,
// both surfaces locked, the destination copied back afterwards.
#pragma once

#include <windows.h>
#include <ddraw.h>

class qelSprite;

// The locked area: src and dst at its first pixel, pitches in pixels.
struct SoftwareArea {
    const WORD* src;
    int srcPitch;
    WORD* dst;
    int dstPitch;
    int width;
    int height;
};

class SoftwareBlit {
public:
    enum Status { kFailed, kEmpty, kReady };

    // Checks the rectangles, stages and locks. The area is the common part of the two
    // rectangles' sizes; rectangles that leave a surface (or a work surface they would be
    // staged through) are refused, like DirectDraw refuses them, so that nothing outside a
    // surface is read or written. kReady leaves both surfaces locked until Close.
    Status Open(qelSprite& sprite, const RECT& destRect, const RECT& srcRect);
    // Unlocks the source, then the destination, and copies a staged destination back.
    void Close();
    const SoftwareArea& Area() const { return m_area; }

private:
    SoftwareArea m_area{};
    IDirectDrawSurface7* m_source = nullptr;      // surface read: the sprite's or a work one
    IDirectDrawSurface7* m_destination = nullptr; // surface written: the target's or a work one
    IDirectDrawSurface7* m_target = nullptr;      // the target's own surface
    RECT m_destArea{};                            // the area on the target
};

// Runs pass(area) on the locked area. Returns 1 when the area was processed (or is empty), 0
// when the sprite, its target or a work surface is missing, a rectangle is refused or a lock
// fails; both surfaces are unlocked on every path.
template <class Pass>
int RunSoftwareBlit(qelSprite& sprite, const RECT& destRect, const RECT& srcRect, Pass pass) {
    SoftwareBlit blit;
    switch (blit.Open(sprite, destRect, srcRect)) {
    case SoftwareBlit::kFailed:
        return 0;
    case SoftwareBlit::kEmpty:
        return 1;
    case SoftwareBlit::kReady:
        break;
    }
    pass(blit.Area());
    blit.Close();
    return 1;
}
