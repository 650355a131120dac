// What a buffer is known to hold: one value everywhere but in the tiles drawn since it was
// filled with it, so that filling it with that value again need only fill those tiles. A
// frame of small triangles touches a third of the screen's tiles or fewer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Tiles of kWidth x kHeight pixels, a bit each, 64 to a word along a row of tiles.
class DrawnTiles {
public:
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 4;

    // None drawn, for a buffer of width x height pixels.
    void Reset(int width, int height) {
        m_width = width;
        m_height = height;
        m_words = (Columns(width) + 63) / 64;
        m_bits.assign(static_cast<size_t>(m_words) * static_cast<size_t>(Rows(height)), 0);
    }

    // Marks the tiles of the pixels left <= x <= right, top <= y <= bottom, inside the buffer,
    // and the same tiles in also (null for none), a map of a buffer of the same size: the
    // marks are worked out once for both. Inline: every triangle marks its box.
    [[gnu::always_inline]] void Mark(int left, int top, int right, int bottom,
                                     DrawnTiles* also = nullptr) {
        const unsigned first = static_cast<unsigned>(left) / kWidth;
        const unsigned last = static_cast<unsigned>(right) / kWidth;
        const unsigned firstRow = static_cast<unsigned>(top) / kHeight;
        const unsigned rows = static_cast<unsigned>(bottom) / kHeight - firstRow + 1;
        // A box inside one word, as a triangle's nearly always is, sets the same bits on
        // every row; the others take the loop over words, out of line.
        if (first / 64 != last / 64)
            return MarkWords(first, last, firstRow, rows, also);
        const uint64_t bits = (~uint64_t{0} >> (63 - last % 64)) & (~uint64_t{0} << first % 64);
        const size_t at = static_cast<size_t>(firstRow) * m_words + first / 64;
        const ptrdiff_t stride = m_words;
        uint64_t* words = m_bits.data() + at;
        uint64_t* const end = words + rows * stride;
        // Each map in a loop of its own: one that tested also on every row would cost the
        // small triangles about as much as the marks. There is at least one row.
        if (also) {
            uint64_t* alsoWords = also->m_bits.data() + at;
            do {
                *words |= bits;
                *alsoWords |= bits;
                alsoWords += stride;
            } while ((words += stride) != end);
        } else {
            do
                *words |= bits;
            while ((words += stride) != end);
        }
    }

    // ORs into columns, Words() words with a bit for each column of tiles, the columns drawn
    // in the rows of tiles of the pixel rows y0 <= y < y1 (inside the buffer, not empty).
    void DrawnColumns(int y0, int y1, uint64_t* columns) const {
        for (int row = y0 / kHeight; row <= (y1 - 1) / kHeight; ++row) {
            const uint64_t* words = m_bits.data() + static_cast<size_t>(row) * m_words;
            for (int word = 0; word < m_words; ++word)
                columns[word] |= words[word];
        }
    }
    int Words() const { return m_words; }

    // Whether the other map's buffer has the size of this one's, so that one Mark may mark both.
    bool SameSize(const DrawnTiles& other) const { return Sized(other.m_width, other.m_height); }
    // Whether this is a map of a buffer of width x height pixels.
    bool Sized(int width, int height) const { return m_width == width && m_height == height; }

    // Calls fill(x0, y0, x1, y1) for runs of drawn tiles along each row of tiles, as pixel
    // rectangles x0 <= x < x1, y0 <= y < y1 inside the buffer.
    template <class Fill> void ForEachRun(Fill fill) const {
        for (int row = 0; row < Rows(m_height); ++row) {
            const int y0 = row * kHeight, y1 = std::min(y0 + kHeight, m_height);
            const uint64_t* words = m_bits.data() + static_cast<size_t>(row) * m_words;
            for (int word = 0; word < m_words; ++word) {
                for (uint64_t bits = words[word]; bits != 0;) {
                    const int from = __builtin_ctzll(bits);
                    const uint64_t rest = ~(bits >> from);
                    const int count = rest ? __builtin_ctzll(rest) : 64 - from;
                    bits = count + from == 64 ? 0 : bits & (~uint64_t{0} << (from + count));
                    const int x0 = (64 * word + from) * kWidth;
                    fill(x0, y0, std::min(x0 + count * kWidth, m_width), y1);
                }
            }
        }
    }

private:
    // Mark for boxes across words: tile columns first to last of the rows rows of tiles from
    // firstRow on.
    [[gnu::noinline]] void MarkWords(unsigned first, unsigned last, unsigned firstRow,
                                     unsigned rows, DrawnTiles* also) {
        const size_t at = static_cast<size_t>(firstRow) * m_words;
        uint64_t* words = m_bits.data() + at;
        uint64_t* alsoWords = also ? also->m_bits.data() + at : nullptr;
        for (unsigned row = 0; row < rows; ++row, words += m_words) {
            for (unsigned word = first / 64; word <= last / 64; ++word) {
                const unsigned from = word == first / 64 ? first % 64 : 0;
                const unsigned to = word == last / 64 ? last % 64 : 63;
                const uint64_t bits = (~uint64_t{0} >> (63 - to)) & (~uint64_t{0} << from);
                words[word] |= bits;
                if (alsoWords)
                    alsoWords[word] |= bits;
            }
            if (alsoWords)
                alsoWords += m_words;
        }
    }

    static int Columns(int width) { return (width + kWidth - 1) / kWidth; }
    static int Rows(int height) { return (height + kHeight - 1) / kHeight; }

    int m_width = 0, m_height = 0;
    int m_words = 0; // a row of tiles
    std::vector<uint64_t> m_bits;
};

// A buffer's raw pixel value and its tiles drawn since, while known: while the write count of
// the surface that holds the pixels stays at writes.
struct KnownFill {
    bool known = false;
    uint32_t value = 0;
    uint64_t writes = 0;
    DrawnTiles drawn;
};

} // namespace plat
