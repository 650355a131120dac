// Scaling by tables of columns and rows: a picture row is converted once, spread across the
// box's columns into the first window row that shows it, and that row copied to the others.
#include "platform/backend/picture/scaled_paint.h"

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

// What each of count box positions shows of size picture positions, and back.
void Map(int size, int count, std::vector<int>* shows, std::vector<int>* first) {
    // Both tables are rebuilt in full. With size 4 and count 8, shows becomes 0,0,1,1,2,2,3,3 and
    // first becomes 0,2,4,6,8. A count of zero skips the loop, and so the division by it, and
    // leaves first all zero.
    shows->resize(count);
    // The extra entry stands for the position past the last, so that a half-open range ending at
    // size can be looked up too.
    first->assign(static_cast<size_t>(size) + 1, count);
    // Running downwards lets the smallest box position that shows p be the last one written, and
    // so the one kept.
    for (int i = count - 1; i >= 0; --i) {
        // The product is taken in 64 bits because two large int sizes could overflow before the
        // division.
        const int p = static_cast<int>(int64_t{i} * size / count);
        (*shows)[i] = p;
        (*first)[p] = i;
    }
    // A picture position no box position shows (the box is smaller) starts where the next does.
    for (int p = size - 1; p >= 0; --p)
        (*first)[p] = std::min((*first)[p], (*first)[p + 1]);
}

// Pixel matters only for its width, since values are copied unchanged. The columns index the
// converted line, not the whole picture row.
template <class Pixel> void Spread(const void* line, void* to, const int* columns, int count) {
    const Pixel* from = static_cast<const Pixel*>(line);
    Pixel* out = static_cast<Pixel*>(to);
    for (int i = 0; i < count; ++i)
        out[i] = from[columns[i]];
}

} // namespace

void ScaledPaint::Layout(int pictureWidth, int pictureHeight, const Box& box) {
    // The tables depend on nothing but these values, so an unchanged layout keeps them.
    if (box == m_box && pictureWidth == m_pictureWidth && pictureHeight == m_pictureHeight)
        return;
    m_box = box;
    m_pictureWidth = std::max(pictureWidth, 0);
    m_pictureHeight = std::max(pictureHeight, 0);
    Map(m_pictureWidth, std::max(box.width, 0), &m_column, &m_firstColumn);
    Map(m_pictureHeight, std::max(box.height, 0), &m_row, &m_firstRow);
}

// The picture's rectangle clipped to it, and the box columns and rows that show it.
struct ScaledPaint::Span {
    // Ranges are half-open: left and right are picture columns, the others count from the box's
    // own corner. In a shrinking box a picture range can be non-empty while its box range is
    // empty.
    int left, right, x0, x1, y0, y1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

ScaledPaint::Span ScaledPaint::SpanOf(const RECT& rect) const {
    const int left = std::clamp<int>(rect.left, 0, m_pictureWidth);
    // Using left as the lower bound turns an inverted rectangle into an empty one and keeps
    // clamp's bounds in order.
    const int right = std::clamp<int>(rect.right, left, m_pictureWidth);
    const int top = std::clamp<int>(rect.top, 0, m_pictureHeight);
    const int bottom = std::clamp<int>(rect.bottom, top, m_pictureHeight);
    return Span{left,
                right,
                m_firstColumn[left],
                m_firstColumn[right],
                m_firstRow[top],
                m_firstRow[bottom]};
}

Box ScaledPaint::Area(const RECT& rect) const {
    // Before a layout has built the tables there is no entry for SpanOf to read, not even at index
    // 0.
    if (m_firstColumn.empty() || m_firstRow.empty())
        return {};
    const Span span = SpanOf(rect);
    if (span.Empty())
        return {};
    return Box{m_box.x + span.x0, m_box.y + span.y0, span.x1 - span.x0, span.y1 - span.y0};
}

Box ScaledPaint::Paint(const PixelBuffer& picture, const RowConverter& converter, const RECT& rect,
                       const WindowPixels& window) {
    const int bytes = window.format.bytes;
    const bool whole = window.part.width <= 0 || window.part.height <= 0;
    const Box part = whole ? Box{0, 0, window.width, window.height} : window.part;
    // Everything is checked before the first write, so a refused call leaves the window's memory
    // as it was.
    const bool fits = m_box.x >= 0 && m_box.y >= 0 && m_box.x + m_box.width <= window.width &&
                      m_box.y + m_box.height <= window.height && window.pitch >= part.width * bytes;
    // The tables hold rows and columns of the size given to Layout; a picture of another size
    // would be read at the wrong places or past its end.
    if (!fits || picture.width != m_pictureWidth || picture.height != m_pictureHeight)
        return {};
    const Box area = Area(rect);
    // An area reaching outside the part is refused whole rather than clipped.
    if (area.width <= 0 || area.x < part.x || area.y < part.y ||
        area.x + area.width > part.x + part.width || area.y + area.height > part.y + part.height)
        return {};
    const Span s = SpanOf(rect);
    const int x0 = s.x0, x1 = s.x1, y0 = s.y0, y1 = s.y1, left = s.left;
    const bool sameWidth = m_box.width == m_pictureWidth;
    const int span = s.right - left;
    const int pictureBytes = BytesPerPixel(picture.format);
    if (!sameWidth) {
        m_line.resize(static_cast<size_t>(span) + 1);
        m_spread.resize(x1 - x0);
        // Conversion starts at picture column left, so the indices are shifted to match: with left
        // 10, a box column showing picture column 12 reads element 2.
        for (int x = x0; x < x1; ++x)
            m_spread[x - x0] = m_column[x] - left;
    }
    // The memory begins at the part's corner, so window coordinates lose part.x here and part.y in
    // the row loop.
    uint8_t* base =
        static_cast<uint8_t*>(window.pixels) + static_cast<size_t>(m_box.x + x0 - part.x) * bytes;
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * bytes;
    const uint8_t* previous = nullptr;
    int previousRow = -1;
    for (int y = y0; y < y1; ++y) {
        uint8_t* to = base + static_cast<size_t>(m_box.y + y - part.y) * window.pitch;
        const int row = m_row[y];
        // m_row never decreases, so window rows showing the same picture row are neighbours and
        // remembering one row is enough.
        if (row == previousRow) {
            std::memcpy(to, previous, rowBytes);
            continue;
        }
        const uint8_t* from = picture.Row(row) + static_cast<size_t>(left) * pictureBytes;
        // At equal width the column mapping is the identity, so the row is converted straight into
        // the window.
        if (sameWidth) {
            converter.Convert(from, to, span);
        } else {
            converter.Convert(from, reinterpret_cast<uint8_t*>(m_line.data()), span);
            if (bytes == 4)
                Spread<uint32_t>(m_line.data(), to, m_spread.data(), x1 - x0);
            else if (bytes == 2)
                Spread<uint16_t>(m_line.data(), to, m_spread.data(), x1 - x0);
            else
                Spread<uint8_t>(m_line.data(), to, m_spread.data(), x1 - x0);
        }
        previous = to;
        previousRow = row;
    }
    return area;
}

} // namespace plat
