// Clearing the colour and depth buffers over rectangles of the viewport.
#include "platform/raster/formats.h"
#include "platform/raster/raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

namespace plat::raster {

namespace {

// Clears colour, depth and stencil by turning a request into one mask and one value for each
// buffer, then filling boxes with them. Clear builds both once, and BufferClear cuts each box to
// its buffer and chooses between rewriting the drawn tiles and filling the box. The KnownFill
// record is updated after each box that is not empty, so a later box of the same call already
// relies on it. Boxes exclude their right and bottom edges and use 64 bits, so that adding a DWORD
// size to a DWORD origin cannot wrap.
struct Box {
    int64_t x0, y0, x1, y1;
    // Intersecting disjoint boxes leaves crossed edges, not zero size: x 0..10 with 20..30 gives
    // x0 = 20, x1 = 10, hence >= and not ==.
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Box Intersect(Box a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Box Bounds(const PixelBuffer& buffer) {
    return {0, 0, buffer.width, buffer.height};
}

// Sets the bits of mask in every pixel of the box to value.
template <class Word>
void FillBits(PixelBuffer& buffer, const Box& box, uint32_t mask, uint32_t value) {
    const size_t offset = static_cast<size_t>(box.x0) * sizeof(Word);
    // The box must not be empty: a negative width would turn into a huge size_t.
    const size_t n = static_cast<size_t>(box.x1 - box.x0);
    if ((mask & Word(~0u)) == Word(~0u)) {
        FillRect(buffer, static_cast<int>(box.x0), static_cast<int>(box.y0),
                 static_cast<int>(box.x1), static_cast<int>(box.y1), static_cast<Word>(value));
        return;
    }
    for (int64_t y = box.y0; y < box.y1; ++y) {
        uint8_t* row = buffer.Row(static_cast<int>(y)) + offset;
        for (size_t x = 0; x < n; ++x) {
            Word w;
            std::memcpy(&w, row + x * sizeof(Word), sizeof w);
            // Keeps the bits outside the mask: word 0xAB123456 with mask and value 0x00FFFFFF
            // becomes 0xABFFFFFF.
            w = static_cast<Word>((w & ~mask) | (value & mask));
            std::memcpy(row + x * sizeof(Word), &w, sizeof w);
        }
    }
}

void Fill(PixelBuffer& buffer, const Box& box, uint32_t mask, uint32_t value) {
    if (BytesPerPixel(buffer.format) == 2)
        FillBits<uint16_t>(buffer, box, mask, value);
    else
        FillBits<uint32_t>(buffer, box, mask, value);
}

// One buffer's part of a clear, which keeps what is known of it: a fill of every bit with the
// known value leaves it known (and of the whole buffer, with no tile drawn), any other forgets.
class BufferClear {
public:
    // Cutting mask and value to the word size lets the ~0u that Clear passes for colour count as a
    // full mask on a 16-bit buffer too.
    BufferClear(PixelBuffer& buffer, KnownFill& fill, uint32_t mask, uint32_t value)
        : m_buffer(buffer), m_fill(fill), m_value(value & WordMask(buffer)),
          m_mask(mask & WordMask(buffer)) {}

    void Fill(Box box) {
        box = Intersect(box, Bounds(m_buffer));
        if (box.Empty())
            return;
        const bool every = m_mask == WordMask(m_buffer);
        const bool whole = every && SameBox(box, Bounds(m_buffer));
        // When the buffer already holds this value outside its drawn tiles, only those tiles need
        // rewriting.
        if (whole && Known())
            FillDrawn(m_buffer, m_fill.drawn, m_value);
        else
            plat::raster::Fill(m_buffer, box, m_mask, m_value);
        // The drawn tiles are reset only after FillDrawn has read them.
        if (whole) {
            m_fill.known = true;
            m_fill.value = m_value;
            m_fill.drawn.Reset(m_buffer.width, m_buffer.height);
        } else if (!(every && Known())) {
            m_fill.known = false;
        }
    }

private:
    static uint32_t WordMask(const PixelBuffer& buffer) {
        return BytesPerPixel(buffer.format) == 2 ? 0xFFFFu : ~0u;
    }
    static bool SameBox(const Box& a, const Box& b) {
        return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
    }
    bool Known() const { return m_fill.known && m_fill.value == m_value; }

    PixelBuffer& m_buffer;
    KnownFill& m_fill;
    uint32_t m_value, m_mask;
};

// Drops alpha and swaps to the order of RGB, red lowest: 0xFF336699 becomes 0x00996633.
uint32_t ColorPixel(D3DCOLOR color, const DDPIXELFORMAT& format) {
    return ColorToPixel(RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF), format);
}

} // namespace

void Clear(const Targets& targets, const D3DVIEWPORT7& viewport, DWORD count, const D3DRECT* rects,
           DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    Box area{viewport.dwX, viewport.dwY, static_cast<int64_t>(viewport.dwX) + viewport.dwWidth,
             static_cast<int64_t>(viewport.dwY) + viewport.dwHeight};
    DepthLayout depth;
    bool hasDepth = targets.depth && DescribeDepth(targets.depth->Pixels().format, depth);
    uint32_t depthMask = 0, depthValue = 0;
    if (hasDepth && (flags & D3DCLEAR_ZBUFFER)) {
        // Written so that a NaN fails the first comparison and clears to 0.
        float clamped = z > 0.0f ? (z < 1.0f ? z : 1.0f) : 0.0f;
        depthMask |= depth.mask;
        // With a max of 65535, z = 0.5 gives 32767.5, which lround takes away from zero to 32768.
        depthValue |= static_cast<uint32_t>(std::lround(clamped * static_cast<double>(depth.max)))
                      << depth.shift;
    }
    // Depth and stencil share one fill, which can then cover the full word. The test for a zero
    // stencilMask also keeps countr_zero from returning 32, an undefined shift.
    if (hasDepth && (flags & D3DCLEAR_STENCIL) && depth.stencilMask) {
        depthMask |= depth.stencilMask;
        depthValue |= (stencil << std::countr_zero(depth.stencilMask)) & depth.stencilMask;
    }
    const bool clearColor = (flags & D3DCLEAR_TARGET) && targets.color;
    std::optional<BufferClear> colorClear, depthClear;
    if (clearColor)
        colorClear.emplace(targets.color->Pixels(), targets.color->Known(), ~0u,
                           ColorPixel(color, targets.color->Pixels().format));
    if (depthMask)
        depthClear.emplace(targets.depth->Pixels(), targets.depth->Known(), depthMask, depthValue);
    // Without rectangles the loop runs once, over the viewport itself.
    for (DWORD i = 0; i < (count ? count : 1); ++i) {
        Box box = area;
        if (count)
            box = Intersect(box, {rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2});
        if (colorClear)
            colorClear->Fill(box);
        if (depthClear)
            depthClear->Fill(box);
    }
}

} // namespace plat::raster
