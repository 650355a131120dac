// Tiles as flags, counted, so that an empty set costs nothing to tell.
#include "platform/backend/wayland/damage.h"

#include "platform/backend/picture/picture.h"

#include <algorithm>

namespace plat::wayland {

// Drops whatever was marked. Sizes round up to whole tiles: were a tile 64 wide, a width of 100
// would give (100 + 63) / 64 = 2 columns, the second reaching past the picture. A negative size
// counts as 0 and leaves no tiles.
void Damage::Reset(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_columns = (m_width + Picture::kTileWidth - 1) / Picture::kTileWidth;
    m_rows = (m_height + Picture::kTileHeight - 1) / Picture::kTileHeight;
    m_tiles.assign(static_cast<size_t>(m_columns) * m_rows, 0);
    m_count = 0;
}

void Damage::Add(const RECT& r) {
    const int left = std::max<int>(r.left, 0), top = std::max<int>(r.top, 0);
    const int right = std::min<int>(r.right, m_width), bottom = std::min<int>(r.bottom, m_height);
    // Empty, inverted or wholly outside rectangles end here, so the divisions below see only
    // coordinates within the picture.
    if (left >= right || top >= bottom)
        return;
    // Right and bottom are exclusive, hence the - 1: with tiles 64 wide, a right edge of 64 still
    // ends in column 0, and 65 reaches column 1.
    for (int row = top / Picture::kTileHeight; row <= (bottom - 1) / Picture::kTileHeight; ++row)
        for (int column = left / Picture::kTileWidth; column <= (right - 1) / Picture::kTileWidth;
             ++column) {
            uint8_t& tile = m_tiles[static_cast<size_t>(row) * m_columns + column];
            // Counts the tile only when it was clear, so overlapping rectangles do not count it
            // twice.
            m_count += !tile;
            tile = 1;
        }
}

void Damage::AddAll() {
    std::fill(m_tiles.begin(), m_tiles.end(), uint8_t{1});
    m_count = static_cast<int>(m_tiles.size());
}

void Damage::Add(const Damage& other) {
    if (other.m_width != m_width || other.m_height != m_height || other.Empty())
        return;
    m_count = 0;
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        m_tiles[i] |= other.m_tiles[i];
        // Summing the flags gives the count only because each is exactly 0 or 1; every writer of
        // m_tiles has to keep to that.
        m_count += m_tiles[i];
    }
}

void Damage::Remove(const Damage& other) {
    if (other.m_width != m_width || other.m_height != m_height || other.Empty())
        return;
    m_count = 0;
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        // The negation turns the other flag into 1 or 0, so the mask keeps a tile only where the
        // other set has none.
        m_tiles[i] &= static_cast<uint8_t>(!other.m_tiles[i]);
        m_count += m_tiles[i];
    }
}

void Damage::Clear() {
    if (m_count)
        std::fill(m_tiles.begin(), m_tiles.end(), uint8_t{0});
    m_count = 0;
}

std::vector<RECT> Damage::Runs() const {
    std::vector<RECT> runs;
    if (Empty())
        return runs;
    for (int row = 0; row < m_rows; ++row) {
        const uint8_t* tiles = m_tiles.data() + static_cast<size_t>(row) * m_columns;
        const int top = row * Picture::kTileHeight;
        const int bottom = std::min(top + Picture::kTileHeight, m_height);
        // The body moves column on by itself, past one clear tile or a whole run. With tiles 64
        // wide and a picture 250 wide, flags 1 1 0 1 give the spans 0 to 128 and 192 to 250, the
        // last cut at the picture's edge.
        for (int column = 0; column < m_columns;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < m_columns && tiles[column])
                ++column;
            runs.push_back(RECT{first * Picture::kTileWidth, top,
                                std::min(column * Picture::kTileWidth, m_width), bottom});
        }
    }
    return runs;
}

} // namespace plat::wayland
