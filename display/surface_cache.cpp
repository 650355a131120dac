// The display's named, reference-counted cache of off-screen surfaces: blank or loaded from
// bitmap files, shared by name, freed at zero and re-made after loss.
#include "display/display.h"

#include "display/safe_release.h"

#include <cstring>
#include <new>

namespace {

// The link that points at entry (the head or a predecessor's next); for a null entry the link
// at the end of the list. Null when entry is not listed.
SurfaceEntry** LinkTo(SurfaceEntry** link, const SurfaceEntry* entry) {
    while (*link && *link != entry)
        link = &(*link)->next;
    return *link == entry ? link : nullptr;
}

char* CopyName(const char* name) {
    const size_t length = std::strlen(name) + 1;
    char* copy = new (std::nothrow) char[length];
    if (copy)
        std::memcpy(copy, name, length);
    return copy;
}

void ZeroDesc(DDSURFACEDESC2& desc) {
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
}

} // namespace

void FreeSurfaceEntry(SurfaceEntry* entry) {
    delete[] entry->name;
    SafeRelease(entry->surface);
    delete entry;
}

SurfaceEntry* qelDisplay::FindOrCreateSurface(const char* name, int fromFile, DWORD caps, int width,
                                              int height, int share) {
    if (!name)
        return nullptr;
    SurfaceEntry* tail = nullptr;
    for (SurfaceEntry* entry = m_surfaceList; entry; entry = entry->next) {
        if (share && std::strcmp(entry->name, name) == 0) {
            ++entry->refCount;
            return entry;
        }
        tail = entry;
    }
    SurfaceEntry* entry = NewSurfaceEntry(tail, name, fromFile, caps, width, height);
    if (entry)
        entry->refCount = 1;
    return entry;
}

SurfaceEntry* qelDisplay::NewSurfaceEntry(SurfaceEntry* tail, const char* name, int fromFile,
                                          DWORD caps, int width, int height) {
    if (!name)
        return nullptr;
    SurfaceEntry* entry = new (std::nothrow) SurfaceEntry();
    if (!entry)
        return nullptr;
    entry->fromFile = fromFile;
    entry->caps = caps;
    entry->name = CopyName(name);

    int made = 0;
    if (entry->name) {
        if (fromFile) {
            made = LoadSurfaceBitmap(entry, entry->name, caps);
        } else {
            entry->surface = CreateSurfaceWithCaps(caps, width, height);
            made = entry->surface != nullptr;
        }
    }
    if (!made) {
        // Nothing half-made stays in the cache.
        FreeSurfaceEntry(entry);
        return nullptr;
    }

    if (!fromFile) {
        entry->width = width;
        entry->height = height;
        entry->colorKey = 0;
        SetSourceColorKey(entry->surface, 0);
    }
    // Record where DirectDraw really placed the surface.
    DDSCAPS2 real;
    std::memset(&real, 0, sizeof real);
    if (entry->surface->GetCaps(&real) == DD_OK)
        entry->caps = real.dwCaps;

    // The entry is linked only once it is whole; a tail that is not the last entry keeps its
    // successors behind the new one.
    SurfaceEntry** link = tail ? &tail->next : LinkTo(&m_surfaceList, nullptr);
    entry->next = *link;
    *link = entry;
    return entry;
}

int qelDisplay::LoadSurfaceBitmap(SurfaceEntry* entry, const char* path, DWORD caps) {
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
    if (!bitmap)
        return 0;

    BITMAP info;
    std::memset(&info, 0, sizeof info);
    GetObjectA(bitmap, sizeof info, &info);
    entry->width = info.bmWidth;
    entry->height = info.bmHeight;

    SafeRelease(entry->surface);
    entry->surface = CreateSurfaceWithCaps(caps, entry->width, entry->height);
    HDC bitmapDC = entry->surface ? CreateCompatibleDC(nullptr) : nullptr;
    if (!bitmapDC) {
        SafeRelease(entry->surface);
        DeleteObject(bitmap);
        return 0;
    }

    // GDI converts the bitmap into the surface's pixel format on the way.
    SelectObject(bitmapDC, bitmap);
    HDC surfaceDC;
    if (entry->surface->GetDC(&surfaceDC) == DD_OK) {
        BitBlt(surfaceDC, 0, 0, entry->width, entry->height, bitmapDC, 0, 0, SRCCOPY);
        entry->surface->ReleaseDC(surfaceDC);
    }
    DeleteDC(bitmapDC);
    DeleteObject(bitmap);

    // The key is the first 32-bit word as it lies in memory: on a 16-bit surface the top-left
    // pixel and the one to its right.
    DDSURFACEDESC2 desc;
    ZeroDesc(desc);
    if (entry->surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) {
        SafeRelease(entry->surface);
        return 0;
    }
    DWORD key = 0;
    const size_t row = desc.lPitch > 0 ? static_cast<size_t>(desc.lPitch) : 0;
    if (desc.lpSurface)
        std::memcpy(&key, desc.lpSurface, row < sizeof key ? row : sizeof key);
    entry->surface->Unlock(nullptr);

    entry->colorKey = key;
    SetSourceColorKey(entry->surface, key);
    return 1;
}

HRESULT qelDisplay::SetSourceColorKey(IDirectDrawSurface7* surface, DWORD key) {
    if (!surface)
        return DDERR_INVALIDPARAMS;
    DDCOLORKEY colorKey;
    colorKey.dwColorSpaceLowValue = key;
    colorKey.dwColorSpaceHighValue = key;
    return surface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
}

IDirectDrawSurface7* qelDisplay::CreateSurfaceWithCaps(DWORD caps, int width, int height) {
    if (!m_directDraw)
        return nullptr;
    DDSURFACEDESC2 desc;
    ZeroDesc(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwHeight = height;
    desc.dwWidth = width;
    desc.ddsCaps.dwCaps = caps;
    if (caps & DDSCAPS_TEXTURE) {
        desc.dwFlags |= DDSD_TEXTURESTAGE;
        desc.dwTextureStage = 0;
    }
    IDirectDrawSurface7* surface = nullptr;
    if (m_directDraw->CreateSurface(&desc, &surface, nullptr) != DD_OK)
        return nullptr;
    return surface;
}

int qelDisplay::ReleaseSurface(SurfaceEntry* entry) {
    if (!entry)
        return 1;
    SurfaceEntry** link = LinkTo(&m_surfaceList, entry);
    if (!link || --entry->refCount > 0)
        return 1;
    *link = entry->next;
    FreeSurfaceEntry(entry);
    return 1;
}

int qelDisplay::RestoreSurfaces() {
    int result = 1;
    for (SurfaceEntry* entry = m_surfaceList; entry; entry = entry->next) {
        if (!entry->surface || entry->surface->IsLost() == DD_OK)
            continue;
        if (entry->surface->Restore() == DD_OK)
            continue; // the memory is back; the content is the owner's to redraw

        // Re-made where it surely fits: in system memory when it was there, else anywhere,
        // and without its 3D, texture or off-screen caps.
        entry->caps &= DDSCAPS_SYSTEMMEMORY;
        if (entry->fromFile) {
            if (!LoadSurfaceBitmap(entry, entry->name, entry->caps))
                result = 0;
        } else {
            SafeRelease(entry->surface);
            entry->surface = CreateSurfaceWithCaps(entry->caps, entry->width, entry->height);
            if (!entry->surface)
                result = 0;
        }
    }
    m_redrawAll = 1;
    return result;
}
