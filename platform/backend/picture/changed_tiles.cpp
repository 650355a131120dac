// A flag a tile, in the tiles of Picture; a rectangle marks every tile it touches.
#include "platform/backend/picture/changed_tiles.h"

#include "platform/backend/picture/picture.h"

#include <algorithm>

namespace plat {

void ChangedTiles::Add(const std::vector<RECT>& changed, int width, int height) {
    constexpr int kW = Picture::kTileWidth, kH = Picture::kTileHeight;
    if (width != m_width || height != m_height) {
        m_width = std::max(width, 0);
        m_height = std::max(height, 0);
        m_columns = (m_width + kW - 1) / kW;
        // Sizes round up, so a partial tile at the right or bottom edge has its own flag: 100
        // pixels across make 4 columns of 32.
        m_tiles.assign(static_cast<size_t>(m_columns) * ((m_height + kH - 1) / kH), 0);
        m_count = 0;
    }
    // A picture of zero width has no columns; the test avoids dividing by zero.
    const int rows = m_columns ? static_cast<int>(m_tiles.size()) / m_columns : 0;
    for (const RECT& r : changed) {
        const int x0 = std::clamp<int>(r.left / kW, 0, m_columns);
        // The end is exclusive and rounds up while the start rounds down: left 40 and right 70
        // give columns 1 and 2.
        const int x1 = std::clamp<int>((r.right + kW - 1) / kW, x0, m_columns);
        const int y0 = std::clamp<int>(r.top / kH, 0, rows);
        const int y1 = std::clamp<int>((r.bottom + kH - 1) / kH, y0, rows);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint8_t& tile = m_tiles[static_cast<size_t>(y) * m_columns + x];
                // Only a tile going from 0 to 1 counts, so overlapping rectangles leave m_count
                // equal to the flags set, which Empty and Take rely on.
                m_count += !tile;
                tile = 1;
            }
    }
}

void ChangedTiles::Take(std::vector<RECT>* changed) {
    constexpr int kW = Picture::kTileWidth, kH = Picture::kTileHeight;
    changed->clear();
    const int rows = m_columns ? static_cast<int>(m_tiles.size()) / m_columns : 0;
    // Stops once the last set flag is cleared, skipping the bands below.
    for (int y = 0; y < rows && m_count > 0; ++y) {
        uint8_t* row = m_tiles.data() + static_cast<size_t>(y) * m_columns;
        for (int x = 0; x < m_columns;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int first = x;
            for (; x < m_columns && row[x]; ++x) {
                row[x] = 0;
                --m_count;
            }
            // Here x is one past the run; edge tiles are cut to the picture's size.
            changed->push_back(RECT{first * kW, y * kH, std::min(x * kW, m_width),
                                    std::min((y + 1) * kH, m_height)});
        }
    }
}

} // namespace plat
