// Where a buffer lags the picture: a set of the picture's change tiles (Picture::kTileWidth x
// kTileHeight), kept as flags so that the same tile changed in many frames is painted once.
#pragma once

#include "platform/core/pixels.h"

#include <cstdint>
#include <vector>

namespace plat::wayland {

class Damage {
public:
    // Empty, for a picture of this size.
    void Reset(int width, int height);
    // Adds the tiles the rectangle (picture coordinates, clipped to the picture) touches.
    void Add(const RECT& r);
    void AddAll();
    void Add(const Damage& other);    // of the same size; nothing otherwise
    void Remove(const Damage& other); // of the same size; nothing otherwise
    void Clear();
    bool Empty() const { return m_count == 0; }
    bool Sized(int width, int height) const { return width == m_width && height == m_height; }
    // The tiles as rectangles of picture coordinates, each a run of tiles along one band.
    std::vector<RECT> Runs() const;

private:
    int m_width = 0;
    int m_height = 0;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<uint8_t> m_tiles; // rows of tiles, top first
    int m_count = 0;              // tiles set
};

} // namespace plat::wayland
