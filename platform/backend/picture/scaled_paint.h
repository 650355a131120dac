// The picture in its box of a window's pixels, scaled by nearest neighbour: box column i shows
// picture column i * pictureWidth / boxWidth (rows alike), the same mapping by which PictureAt
// takes the pointer back, so that the pixel under the pointer is the one it names.
#pragma once

#include "platform/backend/picture/letterbox.h"
#include "platform/backend/picture/row_convert.h"

#include <cstdint>
#include <vector>

namespace plat {

// Memory laid out as a window's rows.
struct WindowPixels {
    void* pixels = nullptr;
    int pitch = 0; // bytes a row
    int width = 0; // of the window
    int height = 0;
    WindowFormat format;
    // The part of the window the memory holds when it is not all of it (an area sent on its
    // own): pixels is then the window's pixel at (part.x, part.y). Empty: the whole window.
    Box part;
};

class ScaledPaint {
public:
    // The picture's size and its box in the window.
    void Layout(int pictureWidth, int pictureHeight, const Box& box);
    const Box& Place() const { return m_box; }
    // The part of the window that Paint paints for the rectangle, empty when none is.
    Box Area(const RECT& rect) const;
    // Paints the rectangle of the picture (picture coordinates, clipped to it), each row
    // converted once, into its place in the window; the part of the window painted, empty when
    // nothing was (the box does not lie inside the window, the area not inside the memory's
    // part of it, or the rectangle is empty).
    Box Paint(const PixelBuffer& picture, const RowConverter& converter, const RECT& rect,
              const WindowPixels& window);

private:
    struct Span;
    Span SpanOf(const RECT& rect) const;

    Box m_box;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    std::vector<int> m_column;      // for each box column, the picture column it shows
    std::vector<int> m_firstColumn; // for each picture column and the one past, the first box
                                    // column that shows it or one right of it
    std::vector<int> m_row;         // the same for rows
    std::vector<int> m_firstRow;
    std::vector<int> m_spread;    // a row's box columns, relative to the converted span
    std::vector<uint32_t> m_line; // one converted row of the rectangle
};

} // namespace plat
