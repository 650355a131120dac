// Stock objects: the standard brushes and the default bitmap of memory DCs.
#include "platform/core/calls.h"
#include "platform/gdi/gdi_object.h"

namespace plat::gdi {

namespace {

// Holds the stock objects in one set that lasts until the program ends. They never enter the live
// registry, so IsStock recognises them by address, and their stock flag tells callers not to free
// them.
struct StockSet {
    // The order must match the WHITE_BRUSH (0) to NULL_BRUSH (5) constants, as StockObject uses
    // them directly as indices.
    Brush brushes[6] = {
        Brush(RGB(255, 255, 255), false), // WHITE_BRUSH
        Brush(RGB(192, 192, 192), false), // LTGRAY_BRUSH
        Brush(RGB(128, 128, 128), false), // GRAY_BRUSH
        Brush(RGB(64, 64, 64), false),    // DKGRAY_BRUSH
        Brush(RGB(0, 0, 0), false),       // BLACK_BRUSH
        Brush(RGB(0, 0, 0), true),        // NULL_BRUSH
    };
    Bitmap defaultBitmap;

    StockSet() {
        for (Brush& brush : brushes)
            brush.stock = true;
        defaultBitmap.stock = true;
        defaultBitmap.pixels.Allocate(1, 1, Format32());
    }
};

StockSet& Stock() {
    // Built on first use, so other files' static initialisers can ask for stock objects safely
    // early.
    static StockSet stock;
    return stock;
}

} // namespace

Object* StockObject(int index) {
    if (index < WHITE_BRUSH || index > NULL_BRUSH)
        return nullptr;
    return &Stock().brushes[index];
}

Bitmap* DefaultBitmap() {
    return &Stock().defaultBitmap;
}

bool IsStock(const Object* object) {
    const StockSet& stock = Stock();
    if (object == &stock.defaultBitmap)
        return true;
    for (const Brush& brush : stock.brushes)
        if (object == &brush)
            return true;
    return false;
}

} // namespace plat::gdi

EXTERN_C HGDIOBJ WINAPI GetStockObject(int object) {
    if (plat::Enter("GetStockObject", "%d", object))
        return nullptr;
    return plat::gdi::StockObject(object);
}
