// A grid of the 32 pictures (modes 0 to 31) of one bitmap, each cropped to the sprite's area.
#pragma once

#include "platform/core/pixels.h"

#include <cstdint>
#include <vector>

struct Sheet {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // packed 8-bit triples
};

constexpr int kSheetColumns = 8;

// Starts an empty sheet for cells of the given size.
Sheet NewSheet(int cellWidth, int cellHeight, int cells);
// Copies the area (left, top, cellWidth x cellHeight) of screen, clipped to it, into the cell.
void PlaceCell(Sheet* sheet, int cell, const plat::PixelBuffer& screen, int left, int top,
               int cellWidth, int cellHeight);
