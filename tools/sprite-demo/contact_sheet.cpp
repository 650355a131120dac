// Contact sheets: cells in mode order, left to right and top to bottom, on a grey gutter.
#include "contact_sheet.h"

namespace {

// Lays equally sized pictures out in a grid inside one RGB byte array. NewSheet fills the whole
// sheet with grey, and PlaceCell overwrites one cell, so the grey left over forms the gutter.
// PlaceCell checks no bounds: it needs the cell size given to NewSheet and a cell number from 0 to
// below its count.
constexpr int kGutter = 4;
constexpr uint8_t kGutterGrey = 96;

} // namespace

Sheet NewSheet(int cellWidth, int cellHeight, int cells) {
    Sheet sheet;
    // Rounds up: 32 cells make 4 rows, 33 make 5.
    const int rows = (cells + kSheetColumns - 1) / kSheetColumns;
    sheet.width = kSheetColumns * (cellWidth + kGutter) + kGutter;
    sheet.height = rows * (cellHeight + kGutter) + kGutter;
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, kGutterGrey);
    return sheet;
}

void PlaceCell(Sheet* sheet, int cell, const plat::PixelBuffer& screen, int left, int top,
               int cellWidth, int cellHeight) {
    const std::vector<uint8_t> rgb = plat::ToRgb8(screen);
    // With cells 100 wide, cell 9 is in column 1 and starts at 4 + 104 = 108.
    const int originX = kGutter + (cell % kSheetColumns) * (cellWidth + kGutter);
    const int originY = kGutter + (cell / kSheetColumns) * (cellHeight + kGutter);
    for (int y = 0; y < cellHeight; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
            uint8_t* out =
                &sheet->rgb[(static_cast<size_t>(originY + y) * sheet->width + originX + x) * 3];
            const int sx = left + x;
            const int sy = top + y;
            if (!screen.Contains(sx, sy)) {
                // Black, so that a part outside the screen differs from the gutter.
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            const uint8_t* in = &rgb[(static_cast<size_t>(sy) * screen.width + sx) * 3];
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
}
