// The tiles of a picture changed since it was last shown, gathered over the frames a display
// did not show (it shows one a refresh): each tile is sent once, however often it changed.
#pragma once

#include "platform/core/pixels.h"

#include <cstdint>
#include <vector>

namespace plat {

class ChangedTiles {
public:
    // Adds the changes of a frame of the picture's size (rectangles of Picture::Take); a new
    // size forgets what was gathered, as the frame then changed all of it.
    void Add(const std::vector<RECT>& changed, int width, int height);
    bool Empty() const { return m_count == 0; }
    // What was gathered, as Picture::Take tells changes: runs of tiles along each band of
    // rows, top to bottom; nothing is gathered after.
    void Take(std::vector<RECT>* changed);

private:
    int m_width = 0;
    int m_height = 0;
    int m_columns = 0;
    std::vector<uint8_t> m_tiles; // rows of tiles, top first
    int m_count = 0;
};

} // namespace plat
