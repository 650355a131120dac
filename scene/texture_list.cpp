// The global texture list and its teardown.
#include "scene/texture_list.h"

#include "display/safe_release.h"

TextureEntry* g_textureList = nullptr;

void FreeTextureList() {
    while (g_textureList) {
        TextureEntry* entry = g_textureList;
        g_textureList = entry->next;
        SafeRelease(entry->surface);
        delete entry;
    }
}
