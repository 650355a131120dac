// GDI's objects behind the handles: device contexts, bitmaps and brushes, with the registry
// that tells a live handle from a stale or made-up one.
#pragma once

#include "platform/core/pixels.h"

#include <array>
#include <windows.h>

namespace plat::gdi {

enum class Kind { Brush, Bitmap, Dc };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false; // never freed, not counted
};

struct Brush : Object {
    explicit Brush(COLORREF c, bool hollow) : Object(Kind::Brush), color(c), hollow(hollow) {}
    COLORREF color;
    bool hollow;
};

struct Dc;

struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    PixelBuffer pixels;
    Dc* selectedInto = nullptr;
};

enum class DcKind {
    Screen,  // GetDC: the display, which GDI does not draw on here
    Memory,  // CreateCompatibleDC: draws into the selected bitmap
    Surface, // over a DirectDraw surface's pixels
};

struct Dc : Object {
    explicit Dc(DcKind k) : Object(Kind::Dc), dcKind(k) {}
    DcKind dcKind;
    Bitmap* bitmap = nullptr;       // Memory: the selected bitmap
    PixelBuffer* surface = nullptr; // Surface: the pixels
    bool indexed = false;           // Surface: an 8-bit format with the palette below
    std::array<PALETTEENTRY, 256> palette{};
    Object* brush = nullptr;

    // The pixels the DC draws on, or null.
    PixelBuffer* Pixels() const;
    const PALETTEENTRY* Colours() const { return indexed ? palette.data() : nullptr; }
};

// A live (or stock) object of the kind, or null for anything else.
Object* Find(HGDIOBJ handle);
Dc* FindDc(HDC dc);
Bitmap* FindBitmap(HGDIOBJ handle);

// Registers a new object and counts it; Destroy undoes both (stock objects are left alone).
Object* RegisterObject(Object* object);
void Destroy(Object* object);
template <class T> T* Register(T* object) {
    return static_cast<T*>(RegisterObject(object));
}

// Stock objects (gdi_stock.cpp).
Object* StockObject(int index); // null for an unknown index
Bitmap* DefaultBitmap();        // the 1 x 1 bitmap a new memory DC holds
bool IsStock(const Object* object);

} // namespace plat::gdi
