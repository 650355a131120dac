// The registry of live GDI objects.
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/gdi_access.h"

#include "platform/core/calls.h"

#include <unordered_set>

namespace plat::gdi {

namespace {

// Keeps the set of live objects, against which a handle, itself the object's address, is checked
// before use. RegisterObject adds to the set, Destroy takes out and frees, and lookups also accept
// stock objects. A bitmap and its DC can point at each other, so Destroy clears the survivor's
// pointer.
std::unordered_set<Object*> g_live;

void DestroyAll() {
    // Destroy erases from the set, so begin() is taken afresh each time.
    while (!g_live.empty())
        Destroy(*g_live.begin());
}

const bool g_registered = (RegisterReset(DestroyAll), true);

} // namespace

PixelBuffer* Dc::Pixels() const {
    switch (dcKind) {
    case DcKind::Memory:
        return bitmap ? &bitmap->pixels : nullptr;
    case DcKind::Surface:
        return surface;
    case DcKind::Screen:
        break;
    }
    return nullptr;
}

Object* Find(HGDIOBJ handle) {
    Object* object = static_cast<Object*>(handle);
    if (!object)
        return nullptr;
    // Only the address is compared, so a stale handle is never dereferenced.
    return g_live.count(object) || IsStock(object) ? object : nullptr;
}

Dc* FindDc(HDC dc) {
    Object* object = Find(dc);
    return object && object->kind == Kind::Dc ? static_cast<Dc*>(object) : nullptr;
}

Bitmap* FindBitmap(HGDIOBJ handle) {
    Object* object = Find(handle);
    return object && object->kind == Kind::Bitmap ? static_cast<Bitmap*>(object) : nullptr;
}

int LiveObjects() {
    return static_cast<int>(g_live.size());
}

Object* RegisterObject(Object* object) {
    g_live.insert(object);
    return object;
}

void Destroy(Object* object) {
    // Erasing first makes a second Destroy return before it reads freed memory.
    if (!g_live.erase(object))
        return;
    if (object->kind == Kind::Dc) {
        Dc* dc = static_cast<Dc*>(object);
        if (dc->bitmap)
            dc->bitmap->selectedInto = nullptr;
    } else if (object->kind == Kind::Bitmap) {
        Bitmap* bitmap = static_cast<Bitmap*>(object);
        if (bitmap->selectedInto)
            bitmap->selectedInto->bitmap = nullptr;
    }
    delete object;
}

} // namespace plat::gdi
