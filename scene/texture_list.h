// The global list of textures that material groups name by position.
#pragma once

#include <ddraw.h>

struct TextureEntry {
    IDirectDrawSurface7* surface; // owned reference
    TextureEntry* next;           // null at the tail
};

extern TextureEntry* g_textureList;

// Releases every texture and empties the list.
void FreeTextureList();
