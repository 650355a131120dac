// A node of the display's named, reference-counted surface cache.
#pragma once

#include <ddraw.h>

struct SurfaceEntry {
    int refCount;                 // holders; 1 when FindOrCreateSurface makes the entry
    char* name;                   // owned copy; for a file entry, the bitmap file path
    int fromFile;                 // content comes from the bitmap file named by name
    DWORD caps;                   // DDSCAPS flags the surface really got
    int width;                    // pixels
    int height;                   // pixels
    DWORD colorKey;               // source colour key; 0 for blank surfaces
    IDirectDrawSurface7* surface; // owned reference
    SurfaceEntry* next;           // null at the tail
};

// Frees an entry that is no longer linked: its name, its surface and the record.
void FreeSurfaceEntry(SurfaceEntry* entry);
