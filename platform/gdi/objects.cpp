// Selecting, describing and deleting GDI objects.
#include "platform/core/calls.h"
#include "platform/gdi/gdi_object.h"

#include <cstring>

using plat::gdi::Bitmap;
using plat::gdi::Dc;
using plat::gdi::DcKind;
using plat::gdi::Kind;
using plat::gdi::Object;

EXTERN_C HGDIOBJ WINAPI SelectObject(HDC handle, HGDIOBJ handleObject) {
    if (plat::Enter("SelectObject", "%p, %p", static_cast<void*>(handle), handleObject))
        return nullptr;
    Dc* dc = plat::gdi::FindDc(handle);
    Object* object = plat::gdi::Find(handleObject);
    if (!dc || !object)
        return nullptr;
    if (object->kind == Kind::Brush) {
        Object* previous = dc->brush;
        dc->brush = object;
        return previous;
    }
    // Bitmaps go into memory DCs only, and into one at a time (the shared stock one aside).
    if (object->kind != Kind::Bitmap || dc->dcKind != DcKind::Memory)
        return nullptr;
    Bitmap* bitmap = static_cast<Bitmap*>(object);
    if (bitmap->selectedInto && bitmap->selectedInto != dc)
        return nullptr;
    Bitmap* previous = dc->bitmap;
    previous->selectedInto = nullptr;
    if (!bitmap->stock)
        bitmap->selectedInto = dc;
    dc->bitmap = bitmap;
    return previous;
}

EXTERN_C BOOL WINAPI DeleteObject(HGDIOBJ handle) {
    if (plat::Enter("DeleteObject", "%p", handle))
        return FALSE;
    Object* object = plat::gdi::Find(handle);
    if (!object || object->kind == Kind::Dc)
        return FALSE;
    if (object->stock)
        return TRUE; // stock objects live for ever
    // A bitmap still selected into a DC stays, as the DC may draw on it.
    if (object->kind == Kind::Bitmap && static_cast<Bitmap*>(object)->selectedInto)
        return FALSE;
    plat::gdi::Destroy(object);
    return TRUE;
}

EXTERN_C int WINAPI GetObjectA(HANDLE handle, int size, LPVOID buffer) {
    if (plat::Enter("GetObjectA", "%p, %d", handle, size))
        return 0;
    Bitmap* bitmap = plat::gdi::FindBitmap(handle);
    if (!bitmap)
        return 0;
    if (!buffer)
        return sizeof(BITMAP);
    if (size <= 0)
        return 0;
    BITMAP info{};
    info.bmType = 0;
    info.bmWidth = bitmap->pixels.width;
    info.bmHeight = bitmap->pixels.height;
    info.bmWidthBytes = bitmap->pixels.pitch;
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(bitmap->pixels.format.dwRGBBitCount);
    // The rows are stored top row first.
    info.bmBits = bitmap->pixels.bytes.data();
    // A short buffer gets the leading part of the record, never more than it holds.
    const size_t n =
        static_cast<size_t>(size) < sizeof info ? static_cast<size_t>(size) : sizeof info;
    std::memcpy(buffer, &info, n);
    return static_cast<int>(n);
}
