// Staging, locking and copying back around the software blits.
#include "sprites/software_blit.h"

#include "sprites/sprite.h"

#include <algorithm>
#include <cstddef>

namespace {

// The sprite's entry when it has a surface, else null.
SurfaceEntry* BoundEntry(const qelSprite* sprite) {
    if (!sprite || !sprite->m_surface || !sprite->m_surface->surface)
        return nullptr;
    return sprite->m_surface;
}

bool InSystemMemory(const SurfaceEntry* entry) {
    return (entry->caps & DDSCAPS_SYSTEMMEMORY) != 0;
}

bool Fits(const RECT& rect, long long width, long long height) {
    return rect.left >= 0 && rect.top >= 0 && rect.right <= width && rect.bottom <= height;
}

bool FitsEntry(const RECT& rect, const SurfaceEntry* entry) {
    return Fits(rect, entry->width, entry->height);
}

// The locked memory holds rect: its rows are wide enough for 16-bit pixels up to rect.right.
bool FitsLock(const RECT& rect, const DDSURFACEDESC2& desc) {
    return desc.lpSurface && Fits(rect, desc.dwWidth, desc.dwHeight) &&
           2LL * rect.right <= desc.lPitch;
}

HRESULT LockWhole(IDirectDrawSurface7* surface, DDSURFACEDESC2* desc) {
    *desc = DDSURFACEDESC2{};
    desc->dwSize = sizeof(DDSURFACEDESC2);
    return surface->Lock(nullptr, desc, DDLOCK_WAIT, nullptr);
}

// Pixel (rect.left, rect.top) of a locked 16-bit surface.
WORD* PixelAt(const DDSURFACEDESC2& desc, const RECT& rect) {
    return static_cast<WORD*>(desc.lpSurface) +
           static_cast<ptrdiff_t>(rect.top) * (desc.lPitch / 2) + rect.left;
}

// The width x height area at the rectangle's top-left corner; false when its right or bottom
// edge would not fit a LONG.
bool AreaAt(const RECT& corner, long long width, long long height, RECT* area) {
    long long right = corner.left + width;
    long long bottom = corner.top + height;
    if (right > 0x7FFFFFFF || bottom > 0x7FFFFFFF)
        return false;
    *area = {corner.left, corner.top, static_cast<LONG>(right), static_cast<LONG>(bottom)};
    return true;
}

} // namespace

SoftwareBlit::Status SoftwareBlit::Open(qelSprite& sprite, const RECT& destRect,
                                        const RECT& srcRect) {
    SurfaceEntry* entry = BoundEntry(&sprite);
    SurfaceEntry* targetEntry = BoundEntry(sprite.m_target);
    if (!entry || !targetEntry)
        return kFailed;

    // The rectangles should have one size; the area never leaves either of them.
    long long width = std::min(static_cast<long long>(srcRect.right) - srcRect.left,
                               static_cast<long long>(destRect.right) - destRect.left);
    long long height = std::min(static_cast<long long>(srcRect.bottom) - srcRect.top,
                                static_cast<long long>(destRect.bottom) - destRect.top);
    if (width <= 0 || height <= 0)
        return kEmpty;
    RECT srcArea, destArea;
    if (!AreaAt(srcRect, width, height, &srcArea) || !AreaAt(destRect, width, height, &destArea))
        return kFailed;
    if (!FitsEntry(srcArea, entry) || !FitsEntry(destArea, targetEntry))
        return kFailed;

    // Video memory is never read through a lock: such an operand is copied into the work
    // surface of its side at the destination's place.
    const bool stageSource = !InSystemMemory(entry);
    const bool stageDestination = !InSystemMemory(targetEntry);
    SurfaceEntry* srcWork = stageSource ? BoundEntry(g_alphaSrcSprite) : nullptr;
    SurfaceEntry* destWork = stageDestination ? BoundEntry(g_alphaDestSprite) : nullptr;
    if ((stageSource && !(srcWork && FitsEntry(destArea, srcWork))) ||
        (stageDestination && !(destWork && FitsEntry(destArea, destWork))))
        return kFailed;

    m_target = targetEntry->surface;
    m_destArea = destArea;
    RECT readArea = srcArea;
    m_source = entry->surface;
    if (srcWork) {
        srcWork->surface->Blt(&destArea, entry->surface, &srcArea, 0, nullptr);
        m_source = srcWork->surface;
        readArea = destArea;
    }
    m_destination = m_target;
    if (destWork) {
        destWork->surface->Blt(&destArea, m_target, &destArea, 0, nullptr);
        m_destination = destWork->surface;
    }

    DDSURFACEDESC2 destDesc, srcDesc;
    if (LockWhole(m_destination, &destDesc) != DD_OK)
        return kFailed;
    if (LockWhole(m_source, &srcDesc) != DD_OK) {
        m_destination->Unlock(nullptr);
        return kFailed;
    }
    if (!FitsLock(destArea, destDesc) || !FitsLock(readArea, srcDesc)) {
        m_source->Unlock(nullptr);
        m_destination->Unlock(nullptr);
        return kFailed;
    }
    m_area = {PixelAt(srcDesc, readArea),  static_cast<int>(srcDesc.lPitch / 2),
              PixelAt(destDesc, destArea), static_cast<int>(destDesc.lPitch / 2),
              static_cast<int>(width),     static_cast<int>(height)};
    return kReady;
}

void SoftwareBlit::Close() {
    m_source->Unlock(nullptr);
    m_destination->Unlock(nullptr);
    if (m_destination != m_target)
        m_target->Blt(&m_destArea, m_destination, &m_destArea, 0, nullptr);
}
