// What the software blits and the transition patterns share: the rule that writes one covered
// pixel (colour key, then mask) and the loops that walk an area by rows or by repeating cells.
#pragma once

#include <windows.h>

#include "sprites/blend.h"
#include "sprites/software_blit.h"
#include "sprites/sprite.h"

#include <cstddef>

// The area a pattern draws: the locked area and (x0, y0), the image coordinates of its first
// pixel.
struct PatternArea : SoftwareArea {
    int x0;
    int y0;
};

// Writes covered pixels of one sprite: pixels of the colour key are never drawn; without a
// mask a covered pixel is copied, with one its byte decides (0 nothing, 255 a copy, otherwise
// the blend with that weight). The mask is addressed in image coordinates through the origin
// (maskX, maskY) of the area's first pixel.
class PixelWriter {
public:
    PixelWriter(qelSprite& sprite, int maskX, int maskY, DWORD redBlue);

    // A sprite whose mask yields no bits has nothing to draw.
    bool CanDraw() const { return !m_hasMask || m_mask; }
    bool HasMask() const { return m_hasMask; }
    // Selects area row i for the mask.
    void SelectRow(int i) {
        if (m_mask)
            m_maskRow = m_mask + (static_cast<ptrdiff_t>(m_maskY) + i) * m_maskPitch + m_maskX;
    }
    BYTE MaskByte(int j) const { return m_maskRow[j]; }
    bool IsKey(WORD s) const { return m_keyed && s == m_key; }
    WORD Blend(WORD s, WORD d, int weight) const {
        return BlendWithMasks(s, d, static_cast<DWORD>(weight) >> 3, m_redBlue, m_green);
    }

    // The two tests that leave the pixel alone commute; this is the masked blit's order.
    void Write(WORD s, WORD* d, int j) const {
        BYTE m = m_hasMask ? m_maskRow[j] : 255;
        if (m == 0 || IsKey(s))
            return;
        *d = m == 255 ? s : Blend(s, *d, m);
    }

private:
    bool m_hasMask;
    const BYTE* m_mask = nullptr;
    const BYTE* m_maskRow = nullptr;
    int m_maskPitch = 0;
    int m_maskX;
    int m_maskY;
    int m_keyed;
    WORD m_key;
    DWORD m_redBlue;
    DWORD m_green;
};

// Cell arithmetic that stays periodic for any coordinate, so that no index leaves its table.
inline int FloorMod(long long value, int count) {
    long long r = value % count;
    return static_cast<int>(r < 0 ? r + count : r);
}
// The cell of coordinate v in a pattern of count cells of size pixels: (v div size) mod count.
inline int CellOf(long long value, int size, int count) {
    long long q = value >= 0 ? value / size : -((-value - 1) / size) - 1;
    return FloorMod(q, count);
}

// Calls row(i, src, dst) for each area row i with the writer on that row.
template <class RowFn> void ForEachRow(const PatternArea& a, PixelWriter& writer, RowFn row) {
    if (!writer.CanDraw())
        return;
    for (int i = 0; i < a.height; ++i) {
        writer.SelectRow(i);
        row(i, a.src + static_cast<ptrdiff_t>(i) * a.srcPitch,
            a.dst + static_cast<ptrdiff_t>(i) * a.dstPitch);
    }
}

// Rows: covered(i) decides area row i as a whole.
template <class RowCovered>
void DrawRows(const PatternArea& a, PixelWriter& writer, RowCovered covered) {
    ForEachRow(a, writer, [&](int i, const WORD* src, WORD* dst) {
        if (!covered(i))
            return;
        for (int j = 0; j < a.width; ++j)
            writer.Write(src[j], dst + j, j);
    });
}

// Columns: covered(j) decides area column j in every row.
template <class ColumnCovered>
void DrawColumns(const PatternArea& a, PixelWriter& writer, ColumnCovered covered) {
    ForEachRow(a, writer, [&](int, const WORD* src, WORD* dst) {
        for (int j = 0; j < a.width; ++j) {
            if (covered(j))
                writer.Write(src[j], dst + j, j);
        }
    });
}

// The most cells a row of a repeating pattern has (the 80-pixel bricks, one cell a pixel).
constexpr int kMaxPatternCells = 80;

// A pattern that repeats along each row every cellCount cells of cellSize pixels: the cell of
// image column x is (x div cellSize) mod cellCount. fillRow(y, cover) sets cover[cell] for
// image row y. The cell is walked along the row, so that no pixel needs a division.
template <class FillRow>
void DrawCells(const PatternArea& a, PixelWriter& writer, int cellSize, int cellCount,
               FillRow fillRow) {
    bool cover[kMaxPatternCells];
    const int firstCell = CellOf(a.x0, cellSize, cellCount);
    const int firstOffset = FloorMod(a.x0, cellSize);
    ForEachRow(a, writer, [&](int i, const WORD* src, WORD* dst) {
        fillRow(static_cast<long long>(a.y0) + i, cover);
        int cell = firstCell;
        int offset = firstOffset;
        for (int j = 0; j < a.width; ++j) {
            if (cover[cell])
                writer.Write(src[j], dst + j, j);
            if (++offset == cellSize) {
                offset = 0;
                if (++cell == cellCount)
                    cell = 0;
            }
        }
    });
}

// An N x N tile of cells taken in the order order[cell row][cell column]: a cell is covered
// once its place in the order is at or below level.
template <int N>
void DrawOrderedCells(const PatternArea& a, PixelWriter& writer, int cellSize,
                      const int (&order)[N][N], int level) {
    static_assert(N <= kMaxPatternCells);
    DrawCells(a, writer, cellSize, N, [&](long long y, bool* cover) {
        const int* row = order[CellOf(y, cellSize, N)];
        for (int u = 0; u < N; ++u)
            cover[u] = row[u] <= level;
    });
}
