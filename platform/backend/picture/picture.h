// The picture a window shows: a copy of the shown part of the primary surface, and the parts
// of it that a new frame changed, so that only those are converted and sent to the display.
#pragma once

#include "platform/core/pixels.h"

#include <array>
#include <vector>

namespace plat {

class Picture {
public:
    // Changes are found in tiles of this many pixels across and rows down.
    static constexpr int kTileWidth = 32;
    static constexpr int kTileHeight = 16;

    // Takes the region of the source, clipped to it, as the new picture. What differs from the
    // picture held before goes into *changed as rectangles of picture coordinates, each a run
    // of tiles along one band of rows (nothing when the frame is the same); the whole picture
    // when its size, place, format or palette changed. False, and nothing taken, when nothing
    // of the region lies inside a buffer whose rows all fit its bytes. palette is used at 8
    // bits per pixel and may be null there (all black). fill is what is known of the source's
    // pixels, or null: when the frame held before had the same value outside its drawn tiles,
    // only the tiles drawn in either frame are compared.
    bool Take(const PixelBuffer& source, const PALETTEENTRY* palette, const KnownFill* fill,
              const RECT& region, std::vector<RECT>* changed);

    bool Empty() const { return m_pixels.width == 0; }
    const PixelBuffer& Pixels() const { return m_pixels; }
    const PALETTEENTRY* Palette() const { return m_indexed ? m_palette.data() : nullptr; }
    // Where the picture lies on the emulated screen.
    const RECT& Region() const { return m_region; }
    // The whole picture, as a change.
    RECT Whole() const { return RECT{0, 0, m_pixels.width, m_pixels.height}; }

private:
    bool SameKind(const PixelBuffer& source, const PALETTEENTRY* palette, const RECT& r) const;
    void TakeAll(const PixelBuffer& source, const PALETTEENTRY* palette, const RECT& r);
    // Marks in m_unsure the tiles of the band of rows top <= y < bottom that may differ, and
    // counts them.
    int MayDiffer(const RECT& r, int top, int bottom, const KnownFill* fill);
    void TakeBand(const PixelBuffer& source, const RECT& r, int top, const KnownFill* fill,
                  std::vector<RECT>* changed);

    PixelBuffer m_pixels;
    RECT m_region{};
    bool m_indexed = false;
    std::array<PALETTEENTRY, 256> m_palette{};
    std::vector<uint8_t> m_marked;   // the tiles of one band that changed
    std::vector<uint8_t> m_unsure;   // the tiles of one band that may have
    std::vector<uint64_t> m_columns; // the columns of drawn tiles under one band, either frame
    KnownFill m_fill;                // what was known of the source of the frame held
};

} // namespace plat
