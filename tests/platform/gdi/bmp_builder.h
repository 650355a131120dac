// Writes BMP files for the tests: any header kind, depth, compression, palette and row
// order, with every field open to corruption.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BmpLayout {
    int32_t width = 2;
    int32_t height = 2; // negative: top-down
    uint16_t bits = 24;
    uint32_t compression = 0;      // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
    uint32_t headerSize = 40;      // 12 (core), 40, 52, 56, 108 or 124
    std::vector<uint32_t> palette; // 0x00RRGGBB entries
    uint32_t masks[3] = {0, 0, 0}; // bit fields: red, green, blue
    std::vector<uint8_t> pixels;   // the pixel data exactly as stored (rows padded by the caller)
};

// The file's bytes; offsets and sizes follow from the layout.
std::vector<uint8_t> BuildBmp(const BmpLayout& layout);

// Little-endian helpers to patch a built file.
void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);

// Writes bytes to a file in the temporary folder, named after the process, the running test
// and name, and returns its path.
std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes);
